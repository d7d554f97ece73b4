#include "host/host_text.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <type_traits>
#include <utility>

#include "host/user_locale.h"
#include "pc/ascii_case.h"
#include "pc/cp857.h"
#include "pc/utf8.h"

namespace host {

namespace {

std::optional<std::string> Iconv(std::string_view text, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(text.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  std::size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  // A charset with shift states goes back to its first one at the end.
  if (r != static_cast<std::size_t>(-1)) r = iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

// File names and terminals on current systems are UTF-8 even when no locale
// is set, hence UTF-8 for the plain C locale's ASCII.
std::string LocaleCharset() {
  const char* cs = nl_langinfo(CODESET);
  if (cs == nullptr || std::strcmp(cs, "ANSI_X3.4-1968") == 0 || std::strcmp(cs, "ASCII") == 0) {
    return "UTF-8";
  }
  return cs;
}

bool IsUtf8(std::string_view charset) {
  // Normalised as the C library compares codesets: letters in lower case,
  // digits, nothing else.
  std::string normalised;
  for (const char c : pc::AsciiLower(charset)) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) normalised += c;
  }
  return normalised == "utf8";
}

int CharsetError(std::string_view charset) {
  // An empty name would be the locale's charset to iconv.
  if (charset.empty()) return EINVAL;
  const std::string name(charset);
  for (const auto& [to, from] : {std::pair{"UTF-32LE", name.c_str()}, std::pair{name.c_str(), "UTF-8"}}) {
    const iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return errno;
    iconv_close(cd);
  }
  return 0;
}

bool KnownCharset(std::string_view charset) { return CharsetError(charset) == 0; }

std::optional<std::string> Utf8ToCharset(std::string_view text, const std::string& charset) {
  if (IsUtf8(charset)) return std::string(text);
  return Iconv(text, charset.c_str(), "UTF-8");
}

std::string Cp857TextToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    char32_t c;
    if (b < 0x80) {
      c = b;
    } else if (b == 0xF0) {
      c = U'\u00AD';
    } else if (b == 0xFF) {
      c = U'\u00A0';
    } else if (b == 0xE7 || b == 0xF2) {
      c = U'\uFFFD';
    } else {
      c = pc::kCp857Glyphs[b];
    }
    pc::AppendUtf8(out, c);
  }
  return out;
}

static_assert(std::is_same_v<iconv_t, void*>);

CharsetDecoder::CharsetDecoder(const std::string& charset) : charset_(IsUtf8(charset) ? "" : charset) {}

CharsetDecoder::~CharsetDecoder() {
  if (iconv_ != nullptr) iconv_close(iconv_);
}

pc::Utf8Decoded CharsetDecoder::Decode(std::string_view bytes) {
  if (iconv_ == nullptr && !charset_.empty()) {
    iconv_t cd = iconv_open("UTF-32LE", charset_.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
      charset_.clear();
    } else {
      iconv_ = cd;
    }
  }
  if (iconv_ == nullptr) return pc::DecodeUtf8(bytes);
  // Bytes that only change the converter's state, as a byte-order mark
  // does, belong to the character after them.
  std::size_t shifts = 0;
  for (;;) {
    // Room for one character only: iconv converts exactly one.
    unsigned char utf32[4];
    char* in = const_cast<char*>(bytes.data() + shifts);
    std::size_t inLeft = bytes.size() - shifts;
    char* out = reinterpret_cast<char*>(utf32);
    std::size_t outLeft = sizeof utf32;
    const std::size_t r = iconv(iconv_, &in, &inLeft, &out, &outLeft);
    const std::size_t used = bytes.size() - shifts - inLeft;
    if (outLeft == 0) {
      const char32_t code = utf32[0] | utf32[1] << 8 | utf32[2] << 16 | char32_t{utf32[3]} << 24;
      return {pc::Utf8Status::kOk, code, shifts + used};
    }
    if (r == static_cast<std::size_t>(-1) && errno == EILSEQ) return {pc::Utf8Status::kInvalid, 0, shifts + 1};
    // Nothing but a change of state: it reads as the byte-order mark's
    // character, a zero-width no-break space.
    if (r != static_cast<std::size_t>(-1) && inLeft == 0) return {pc::Utf8Status::kOk, U'\uFEFF', bytes.size()};
    if (used == 0) break;
    shifts += used;
  }
  // No character yet: the bytes end inside one.
  return {pc::Utf8Status::kIncomplete, 0, bytes.size()};
}

namespace {

char Cp857Byte(char32_t c) {
  const int b = c < 0x80 ? static_cast<int>(c) : pc::Cp857FromUnicode(c);
  return b < 0 ? pc::kUnreadableCharacter : static_cast<char>(b);
}

}  // namespace

std::string CharsetToCp857(std::string_view text, const std::string& charset) {
  CharsetDecoder decoder(charset);
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const pc::Utf8Decoded d = decoder.Decode(text.substr(i));
    out += d.status == pc::Utf8Status::kOk ? Cp857Byte(d.code) : pc::kUnreadableCharacter;
    i += d.length;
  }
  return out;
}

std::string LocaleToCp857(std::string_view text) { return CharsetToCp857(text, LocaleCharset()); }

std::optional<std::string> Cp857ToLocale(std::string_view text) {
  std::string utf8 = Cp857TextToUtf8(text);
  if (utf8.find("\xEF\xBF\xBD") != std::string::npos) return std::nullopt;
  const std::string cs = LocaleCharset();
  if (IsUtf8(cs)) return utf8;
  return Iconv(utf8, cs.c_str(), "UTF-8");
}

std::string CommandTailFromArguments(int argc, char** argv) {
  std::string joined;
  for (int i = 1; i < argc; ++i) {
    joined += ' ';
    joined += argv[i];
  }
  return LocaleToCp857(joined);
}

std::string Cp857ToOutput(std::string_view text) {
  std::optional<std::string> local = Cp857ToLocale(text);
  return local ? std::move(*local) : Cp857TextToUtf8(text);
}

std::string LocaleToUtf8(std::string_view text) {
  CharsetDecoder decoder(LocaleCharset());
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const pc::Utf8Decoded d = decoder.Decode(text.substr(i));
    pc::AppendUtf8(out, d.status == pc::Utf8Status::kOk ? d.code : U'\uFFFD');
    i += d.length;
  }
  return out;
}

namespace {

// The next character of a text in the locale's charset: its length in
// bytes (1 for a byte that is none, which is not printable then) and whether
// it prints.
struct LocaleCharacter {
  std::size_t length;
  bool printable;
};

LocaleCharacter NextCharacter(std::string_view text, std::mbstate_t& state) {
  wchar_t c = 0;
  const std::size_t n = std::mbrtowc(&c, text.data(), text.size(), &state);
  if (n == 0) return {1, false};  // a NUL byte
  if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
    state = std::mbstate_t{};
    return {1, false};
  }
  return {n, std::iswprint(static_cast<wint_t>(c)) != 0};
}

// The ASCII characters that a shell takes as more than themselves; '#' and
// '~' only at the start of a word.
bool ForcesQuotes(char c, bool first) {
  return std::strchr(" \t!\"$&'()*;<=>?[\\]^`{|}", c) != nullptr || (first && (c == '#' || c == '~'));
}

// A byte of $'...': the C escape of a control character, else its octal
// value.
void AppendEscaped(std::string& out, unsigned char b) {
  switch (b) {
    case '\a': out += "\\a"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    case '\v': out += "\\v"; return;
    default: {
      char digits[5];
      std::snprintf(digits, sizeof digits, "\\%03o", b);
      out += digits;
    }
  }
}

}  // namespace

std::string QuoteName(std::string_view name, bool always) {
  // ASCII is the same in every charset the program meets; only a byte
  // beyond it asks the locale what it is.
  if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
    LoadLocaleCharset();
  }
  // What the name holds: characters that do not print, ones a shell takes
  // as more than themselves, single quotes, and ones that double quotes do
  // not keep.
  bool unprintable = false;
  bool special = false;
  bool singleQuote = false;
  bool notInDoubleQuotes = false;
  std::mbstate_t state{};
  for (std::size_t i = 0; i < name.size();) {
    const LocaleCharacter c = NextCharacter(name.substr(i), state);
    if (!c.printable) {
      unprintable = true;
    } else if (c.length == 1) {
      special = special || ForcesQuotes(name[i], i == 0);
      singleQuote = singleQuote || name[i] == '\'';
      notInDoubleQuotes = notInDoubleQuotes || std::strchr("\"$`\\!", name[i]) != nullptr;
    }
    i += c.length;
  }
  if (!unprintable && !special && !always && !name.empty()) return std::string(name);
  if (!unprintable && singleQuote && !notInDoubleQuotes) return '"' + std::string(name) + '"';
  // In single quotes, with a quote as '\'' and what does not print as
  // $'...' between them.
  std::string out = "'";
  enum class In { kNothing, kQuotes, kEscapes } in = In::kQuotes;
  const auto enter = [&](In part) {
    if (in == part) return;
    if (in != In::kNothing) out += '\'';
    out += part == In::kQuotes ? "'" : "$'";
    in = part;
  };
  state = std::mbstate_t{};
  for (std::size_t i = 0; i < name.size();) {
    const LocaleCharacter c = NextCharacter(name.substr(i), state);
    if (!c.printable) {
      enter(In::kEscapes);
      for (std::size_t k = 0; k < c.length; ++k) AppendEscaped(out, static_cast<unsigned char>(name[i + k]));
    } else if (name[i] == '\'') {
      if (in != In::kNothing) out += '\'';
      out += "\\'";
      in = In::kNothing;
    } else {
      enter(In::kQuotes);
      out.append(name.substr(i, c.length));
    }
    i += c.length;
  }
  if (in != In::kNothing) out += '\'';
  return out;
}

std::string CharacterText(char32_t c) {
  LoadLocaleCharset();
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  std::string text = code;
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const std::size_t n = std::wcrtomb(bytes, static_cast<wchar_t>(c), &state);
  // Only what takes room on the terminal: no control or zero-width one.
  if (n != static_cast<std::size_t>(-1) && std::iswprint(static_cast<wint_t>(c)) && ::wcwidth(static_cast<wchar_t>(c)) > 0) {
    text += " (";
    text.append(bytes, n);
    text += ')';
  }
  return text;
}

std::size_t DisplayWidth(std::string_view text) {
  LoadLocaleCharset();
  std::size_t width = 0;
  std::mbstate_t state{};
  for (std::size_t i = 0; i < text.size();) {
    wchar_t c = 0;
    std::size_t n = std::mbrtowc(&c, text.data() + i, text.size() - i, &state);
    if (n == 0 || n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
      state = std::mbstate_t{};
      n = 1;
      c = L'?';
    }
    const int w = ::wcwidth(c);
    width += w > 0 ? static_cast<std::size_t>(w) : 0;
    i += n;
  }
  return width;
}

}  // namespace host
