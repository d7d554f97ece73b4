/*
 * Packs a Sauce into its fixed 128-byte layout and unpacks it again through one shared table of
 * offsets, so writing and reading cannot drift apart. RequestedSauce turns command-line text into
 * a Sauce, choosing the font from the charset; AppendSauce then stamps the data size and adds the
 * bytes. In the other direction, TextBeforeSauce cuts off the tail of a file once ReadSauce
 * accepts it, and SauceFontCharset turns the stored font back into a charset. Fonts and charsets
 * meet in one code page table, matched by what the bytes decode to and not by the charset's name.
 */
#include "comout/sauce.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

#include "host/host_text.h"
#include "pc/dos_names.h"
#include "pc/utf8.h"
#include "shell/report.h"

namespace comout {

namespace {

using shell::Argument;
using shell::Diagnostic;

constexpr std::string_view kId = "SAUCE00";
constexpr std::uint8_t kLastDataType = 8;  // Executable

// Where each field stands in the record, and its width.
struct Field {
  std::size_t at;
  std::size_t size;
};
// The fields follow one another without gaps after the 7 bytes of kId: 7 + 35 = 42, 42 + 20 = 62,
// and so on to 106 + 22 = 128, which is kSauceSize. Changing one width shifts all that follow.
constexpr Field kTitle{7, 35};
constexpr Field kAuthor{42, 20};
constexpr Field kGroup{62, 20};
constexpr Field kDate{82, 8};
constexpr std::size_t kFileSize = 90;  // 4 bytes
constexpr std::size_t kDataType = 94;
constexpr std::size_t kFileType = 95;
constexpr std::size_t kInfo = 96;      // 4 x 2 bytes
constexpr std::size_t kComments = 104;
constexpr std::size_t kFlags = 105;
constexpr Field kFont{106, 22};

// TFlags bits 1-2, the letter spacing.
constexpr std::uint8_t kEightDots = 0x02;
constexpr std::uint8_t kNineDots = 0x04;

// The latest date a record holds, 9999-12-31, in seconds since 1970.
constexpr long long kLastSecond = 253402300799;

// The code pages that SAUCE names a font for, as "IBM VGA " and the name,
// with their iconv names; the pages' own first. (It names 720, 872,
// Kamenický and Mazovia too, which iconv does not know.)
constexpr struct {
  std::string_view sauce;
  const char* iconv;
} kCodePages[] = {
    {"857", "CP857"}, {"437", "CP437"}, {"737", "CP737"}, {"775", "CP775"}, {"819", "CP819"},
    {"850", "CP850"}, {"852", "CP852"}, {"855", "CP855"}, {"858", "CP858"}, {"860", "CP860"},
    {"861", "CP861"}, {"862", "CP862"}, {"863", "CP863"}, {"864", "CP864"}, {"865", "CP865"},
    {"866", "CP866"}, {"869", "CP869"}, {"MIK", "MIK"},
};

// The IBM PC fonts SAUCE names, each alone or followed by a blank and a
// code page.
constexpr std::string_view kIbmFonts[] = {"IBM VGA", "IBM VGA50", "IBM VGA25G", "IBM EGA", "IBM EGA43"};

// Writes exactly field.size bytes whatever the length of text, so a long text cannot run into the
// next field. "IBM VGA 857" in kFont is 11 bytes and 11 of padding.
void Put(std::string& record, Field field, std::string_view text, char pad) {
  text = text.substr(0, field.size);
  std::copy(text.begin(), text.end(), record.begin() + static_cast<std::ptrdiff_t>(field.at));
  std::fill_n(record.begin() + static_cast<std::ptrdiff_t>(field.at + text.size()), field.size - text.size(), pad);
}

void PutNumber(std::string& record, std::size_t at, std::uint32_t value, int bytes) {
  // Lowest byte first, the cast keeping 8 bits each time: 80 in two bytes becomes 50h 00h.
  for (int i = 0; i < bytes; ++i) record[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// A field's text without the padding after it: blanks, or NUL bytes.
std::string Text(std::string_view record, Field field) {
  const std::string_view text = record.substr(field.at, field.size);
  // The length 2 is needed: without it the view would end at the NUL and hold only the blank.
  const std::size_t end = text.find_last_not_of(std::string_view(" \0", 2));
  return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

std::uint32_t Number(std::string_view record, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) {
    // Going from the highest byte down, each step shifts the earlier ones up. Without the unsigned
    // char cast, a byte of 80h or more could be sign-extended and set all the bits above it.
    value = value << 8 | static_cast<unsigned char>(record[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

bool Blank(std::string_view text) { return text.find_first_not_of(std::string_view(" \0", 2)) == text.npos; }

bool Digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The character of each byte of a charset, U+FFFD for a byte that is none
// by itself.
std::u32string ByteCharacters(const std::string& charset) {
  host::CharsetDecoder decoder(charset);
  std::u32string characters;
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    const pc::Utf8Decoded d = decoder.Decode(std::string_view(&byte, 1));
    characters += d.status == pc::Utf8Status::kOk ? d.code : U'\uFFFD';
  }
  return characters;
}

// text, as the shell passed it, in charset; `what` names its field in the
// refusal of a character that charset lacks.
shell::Result<std::string> InCharset(std::string_view text, const std::string& charset, const char* what) {
  // Goes character by character, through UTF-8, so that a refusal can name the very character, or
  // the first byte where nothing could be decoded.
  host::CharsetDecoder decoder(host::LocaleCharset());
  std::string encoded;
  while (!text.empty()) {
    const pc::Utf8Decoded d = decoder.Decode(text);
    std::optional<std::string> bytes;
    std::string character;
    if (d.status == pc::Utf8Status::kOk) {
      pc::AppendUtf8(character, d.code);
      bytes = host::Utf8ToCharset(character, charset);
    }
    // Empty in both cases: the input did not decode, or charset has no such character.
    if (!bytes) {
      const Argument lacked =
          d.status == pc::Utf8Status::kOk
              ? Argument::Character(d.code)
              : Argument::Text("0x" + shell::Hexadecimal(static_cast<unsigned char>(text[0]), 2));
      return Diagnostic{.text = shell::N_("the SAUCE record's %s holds %s, which the charset %s lacks"),
                        .arguments = {Argument::Text(what), lacked, Argument::Quoted(charset)}};
    }
    encoded += *bytes;
    text.remove_prefix(d.length);
  }
  return encoded;
}

}  // namespace

std::string SauceBytes(const Sauce& sauce) {
  std::string record(kSauceSize, '\0');
  std::copy(kId.begin(), kId.end(), record.begin());
  Put(record, kTitle, sauce.title, ' ');
  Put(record, kAuthor, sauce.author, ' ');
  Put(record, kGroup, sauce.group, ' ');
  Put(record, kDate, sauce.date, ' ');
  PutNumber(record, kFileSize, sauce.fileSize, 4);
  record[kDataType] = static_cast<char>(sauce.dataType);
  record[kFileType] = static_cast<char>(sauce.fileType);
  for (std::size_t i = 0; i < sauce.info.size(); ++i) PutNumber(record, kInfo + 2 * i, sauce.info[i], 2);
  record[kComments] = static_cast<char>(sauce.comments);
  record[kFlags] = static_cast<char>(sauce.flags);
  Put(record, kFont, sauce.font, '\0');
  return record;
}

void AppendSauce(std::string& data, Sauce sauce) {
  // Taken before anything is appended, so that neither the Ctrl+Z nor the record is counted.
  sauce.fileSize = static_cast<std::uint32_t>(data.size());
  data += kEndOfFile;
  data += SauceBytes(sauce);
}

std::optional<Sauce> ReadSauce(std::string_view record) {
  // The size comes first: the fixed offsets read below are in range only for a full record.
  if (record.size() != kSauceSize || !record.starts_with(kId)) return std::nullopt;
  const std::string_view date = record.substr(kDate.at, kDate.size);
  const auto dataType = static_cast<std::uint8_t>(record[kDataType]);
  // A date must be wholly digits or wholly padding; "2024" followed by four blanks makes the bytes
  // no record.
  if (dataType > kLastDataType || !(Digits(date) || Blank(date))) return std::nullopt;
  Sauce sauce;
  sauce.title = Text(record, kTitle);
  sauce.author = Text(record, kAuthor);
  sauce.group = Text(record, kGroup);
  sauce.date = Text(record, kDate);
  sauce.fileSize = Number(record, kFileSize, 4);
  sauce.dataType = dataType;
  sauce.fileType = static_cast<std::uint8_t>(record[kFileType]);
  for (std::size_t i = 0; i < sauce.info.size(); ++i) {
    sauce.info[i] = static_cast<std::uint16_t>(Number(record, kInfo + 2 * i, 2));
  }
  sauce.comments = static_cast<std::uint8_t>(record[kComments]);
  sauce.flags = static_cast<std::uint8_t>(record[kFlags]);
  sauce.font = Text(record, kFont);
  return sauce;
}

std::size_t CommentBlockSize(const Sauce& sauce) {
  // Two lines make 5 + 64 * 2 = 133 bytes.
  return sauce.comments == 0 ? 0 : kSauceCommentId.size() + kSauceCommentLine * sauce.comments;
}

std::size_t TextBeforeSauce(std::string_view last) {
  if (last.size() < kSauceSize) return last.size();
  const std::optional<Sauce> sauce = ReadSauce(last.substr(last.size() - kSauceSize));
  if (!sauce) return last.size();
  // A Ctrl+Z before the record still counts as text here: 2 bytes of data passed through
  // AppendSauce are 131 long and give 3.
  const std::size_t text = last.size() - kSauceSize;
  const std::size_t block = CommentBlockSize(*sauce);
  if (block == 0) return text;
  // The size test keeps text - block from wrapping below zero. With 1000 bytes and two comment
  // lines, text is 872 and the result 872 - 133 = 739.
  if (text >= block && last.substr(text - block).starts_with(kSauceCommentId)) return text - block;
  return last.size();
}

shell::Result<std::string> SauceDate(const char* sourceDateEpoch, const pc::Dos& dos) {
  int year = 0;
  int month = 0;
  int day = 0;
  if (sourceDateEpoch == nullptr) {
    dos.GetDate(year, month, day);
  } else {
    const std::string_view given(sourceDateEpoch);
    long long seconds = -1;
    const auto read = std::from_chars(given.data(), given.data() + given.size(), seconds);
    // from_chars alone would take a minus sign and stop quietly at the first other character, so
    // Digits checks the whole value; ec catches one too large for long long. The upper bound keeps
    // the year to four digits, and the date to eight.
    if (!Digits(given) || read.ec != std::errc{} || seconds > kLastSecond) {
      return shell::UsageError(
          shell::N_("SOURCE_DATE_EPOCH is no number of seconds since 1970: %s; see: dorvekap --help"),
          {Argument::Quoted(given)});
    }
    // Whole days only: 86399 is still 19700101, 86400 is 19700102.
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{seconds / 86400}}};
    year = static_cast<int>(date.year());
    month = static_cast<int>(static_cast<unsigned>(date.month()));
    day = static_cast<int>(static_cast<unsigned>(date.day()));
  }
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
  return std::string(text);
}

std::optional<std::string> SauceFont(const std::string& charset) {
  const std::u32string characters = ByteCharacters(charset);
  for (const auto& page : kCodePages) {
    // The first page whose 256 characters all agree wins, so the table's order settles any tie.
    // KnownCharset is asked before a decoder is made for the page.
    if (host::KnownCharset(page.iconv) && ByteCharacters(page.iconv) == characters) {
      return "IBM VGA " + std::string(page.sauce);
    }
  }
  return std::nullopt;
}

std::optional<std::string> SauceFontCharset(std::string_view font) {
  for (const std::string_view ibm : kIbmFonts) {
    if (!font.starts_with(ibm)) continue;
    const std::string_view rest = font.substr(ibm.size());
    if (rest.empty()) return "CP437";
    // "IBM VGA" is also the start of "IBM VGA50 850"; the rest, "50 850", has no blank first, so
    // the search goes on to "IBM VGA50", which leaves " 850" and gives CP850.
    if (!rest.starts_with(' ')) continue;
    for (const auto& page : kCodePages) {
      if (rest.substr(1) == page.sauce && host::KnownCharset(page.iconv)) return page.iconv;
    }
  }
  return std::nullopt;
}

shell::Result<Sauce> RequestedSauce(const SauceRequest& request, std::string_view programPath,
                                    const std::string& charset) {
  // Settled before the texts, so an unsuitable charset is refused ahead of any character in them.
  std::optional<std::string> font = SauceFont(charset);
  if (!font) {
    return shell::UsageError(
        shell::N_("--sauce takes a DOS code page that SAUCE names a font for (CP857, CP437, CP850, ...), not %s; "
                  "see: dorvekap --help"),
        {Argument::Quoted(charset)});
  }
  const struct {
    std::string_view given;
    const char* what;  // the field's name in SAUCE
    // Pointers to members let one loop encode and store the three texts.
    std::string Sauce::*field;
  } texts[] = {
      // Without a title given, the program's name up to its first dot.
      {request.title ? std::string_view(*request.title) : pc::BaseName(programPath, pc::kHostSeparators),
       "Title", &Sauce::title},
      {request.author, "Author", &Sauce::author},
      {request.group, "Group", &Sauce::group},
  };
  Sauce sauce;
  for (const auto& text : texts) {
    shell::Result<std::string> encoded = InCharset(text.given, charset, text.what);
    if (!encoded.ok()) return encoded.failure();
    // Nothing is cut to its field here; SauceBytes does that, counting bytes of the encoded text.
    sauce.*text.field = std::move(encoded.value());
  }
  sauce.date = request.date;
  // Any width other than 8 is recorded as 9 dots.
  sauce.flags = request.cellWidth == 8 ? kEightDots : kNineDots;
  sauce.font = std::move(*font);
  return sauce;
}

}  // namespace comout
