// SAUCE records: what /X --sauce writes after the text, field by field at
// the offsets of the record's layout, read back; which 128 bytes are a
// record; dates and fonts.
#include "comout/sauce.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "comout/com_image.h"
#include "comout/unicode_text.h"
#include "pc/cp857.h"
#include "shell/credit.h"
#include "support/files.h"
#include "support/scripted_pc.h"

namespace comout {
namespace {

namespace fs = std::filesystem;

using shell::Outcome;

// The little-endian bytes of a number.
std::string Little(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
  return out;
}

class SauceFiles : public ::testing::Test {
 protected:
  SauceFiles() {
    PageSet pages;
    WorkPage work;
    // Characters of code pages 857, 437 and 850 alike.
    pages.Page(1).Line(1) = "Çok güzel ╔══╗"_cp;
    pages.Page(2).Line(5) = "Öykü"_cp;
    EXPECT_TRUE(support::WriteFile(dir_ / "show.com", Bytes(BuildComImage(pages, work, shell::BuildCreditText()))));
  }

  Outcome X(const std::string& charset, const SauceRequest& request, const std::string& output = "out.txt",
            const std::string& input = "show.com") {
    support::ScriptedPc pc(dir_.path());
    return ExtractUnicodeText(pc.dos(), {input, output, charset, request});
  }
  std::string Get(const std::string& name) const { return support::ReadFile(dir_ / name); }
  std::set<std::string> Files() const { return support::NamesIn(dir_.path()); }

  support::TempDir dir_;
};

// The text as /X writes it without a record but with CR LF line ends,
// then Ctrl+Z and the record: each field where the layout puts it, and
// ReadSauce gives them all back.
TEST_F(SauceFiles, XWritesTheTextThenEndOfFileAndTheRecordFieldByField) {
  const struct {
    const char* charset;
    SauceRequest request;
    std::string title;  // as it stands in its field
    std::string author;
    std::string group;
    std::string font;
    std::uint8_t flags;
  } cases[] = {
      {"CP857", {std::nullopt, "Ayşe", "Ekran Atölyesi", "20261224", 9},
       "show", "Ay\x9F" "e", "Ekran At\x94lyesi", "IBM VGA 857", 0x04},
      {"IBM437", {"╔ Box ╗", "", "", "19991231", 8}, "\xC9 Box \xBB", "", "", "IBM VGA 437", 0x02},
      {"850", {std::string(40, 't'), std::string(25, 'a'), std::string(21, 'g'), "20000101", 9},
       std::string(35, 't'), std::string(20, 'a'), std::string(20, 'g'), "IBM VGA 850", 0x04},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.charset);
    // The same text as /X writes without SAUCE, in that charset.
    support::ScriptedPc pc(dir_.path());
    ASSERT_EQ(ExtractUnicodeText(pc.dos(), {"show.com", "plain.txt", c.charset}), Outcome::Wrote("plain.txt"));
    std::string text;
    for (const char b : Get("plain.txt")) text += b == '\n' ? std::string("\r\n") : std::string(1, b);
    ASSERT_EQ(X(c.charset, c.request), Outcome::Wrote("out.txt"));
    const std::string file = Get("out.txt");
    ASSERT_EQ(file.size(), text.size() + 1 + 128);
    EXPECT_EQ(file.substr(0, text.size()), text);
    EXPECT_EQ(file[text.size()], '\x1A');
    const std::string record = file.substr(text.size() + 1);

    const auto padded = [](std::string s, std::size_t width, char pad) { return s.append(width - s.size(), pad); };
    const struct {
      std::size_t at;
      std::string bytes;
    } fields[] = {
        {0, "SAUCE00"},
        {7, padded(c.title, 35, ' ')},
        {42, padded(c.author, 20, ' ')},
        {62, padded(c.group, 20, ' ')},
        {82, c.request.date},
        {90, Little(static_cast<std::uint32_t>(text.size()), 4)},
        {94, "\x01"},                // character data
        {95, std::string(1, '\0')},  // plain text
        {96, Little(80, 2) + Little(92, 2) + Little(0, 2) + Little(0, 2)},
        {104, std::string(1, '\0')},  // no comments
        {105, std::string(1, static_cast<char>(c.flags))},
        {106, padded(c.font, 22, '\0')},
    };
    for (const auto& f : fields) EXPECT_EQ(record.substr(f.at, f.bytes.size()), f.bytes) << "at " << f.at;

    const std::optional<Sauce> read = ReadSauce(record);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (Sauce{c.title, c.author, c.group, c.request.date, static_cast<std::uint32_t>(text.size()), 1,
                            0, {80, 92, 0, 0}, 0, c.flags, c.font}));
  }
}

// A charset that SAUCE names no font for is a usage error, and a text the
// record's charset lacks is refused: nothing is written either way.
TEST_F(SauceFiles, RefusesWhatTheRecordCannotSay) {
  const struct {
    const char* charset;
    SauceRequest request;
    Outcome::Kind kind;
    std::string line;
    const char* input = "show.com";
  } cases[] = {
      {"UTF-8", {}, Outcome::Kind::kUsage,
       "--sauce takes a DOS code page that SAUCE names a font for (CP857, CP437, CP850, ...), not 'UTF-8'"},
      {"CP1254", {}, Outcome::Kind::kUsage,
       "--sauce takes a DOS code page that SAUCE names a font for (CP857, CP437, CP850, ...), not 'CP1254'"},
      {"CP857", {"日本", "", "", "20260101", 9}, Outcome::Kind::kFailed,
       "the SAUCE record's Title holds U+65E5 (日), which the charset 'CP857' lacks"},
      {"CP850", {std::nullopt, "Ayşe", "", "20260101", 9}, Outcome::Kind::kFailed,
       "the SAUCE record's Author holds U+015F (ş), which the charset 'CP850' lacks"},
      // Without a title given, the program's name up to its dot.
      {"CP437", {std::nullopt, "", "", "20260101", 9}, Outcome::Kind::kFailed,
       "the SAUCE record's Title holds U+015F (ş), which the charset 'CP437' lacks", "şov.com"},
  };
  fs::copy_file(dir_ / "show.com", dir_ / "şov.com");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Outcome outcome = X(c.charset, c.request, "out.txt", c.input);
    EXPECT_EQ(outcome.kind, c.kind);
    ASSERT_TRUE(outcome.diagnostic);
    std::string said = shell::DiagnosticLine(*outcome.diagnostic);
    if (c.kind == Outcome::Kind::kUsage) said.resize(said.size() - std::string_view("; see: dorvekap --help").size());
    EXPECT_EQ(said, "dorvekap: " + c.line);
    EXPECT_EQ(Files(), (std::set<std::string>{"show.com", "şov.com"}));
  }
}

// 128 bytes are a record when they begin with "SAUCE00", and hold a data
// type of 0 to 8 and a date of 8 digits or blank.
TEST(Sauce, OnlyARecordReadsAsOne) {
  const std::string good = SauceBytes({"Title", "", "", "20261224", 16000, 5, 40, {}, 0, 0x04, "IBM VGA 857"});
  const auto with = [&](std::size_t at, std::string_view bytes) {
    std::string record = good;
    return record.replace(at, bytes.size(), bytes);
  };
  const struct {
    const char* what;
    std::string bytes;
    bool record;
  } cases[] = {
      {"a record", good, true},
      {"data type 0", with(94, std::string(1, '\0')), true},
      {"data type 8", with(94, "\x08"), true},
      {"a blank date", with(82, "        "), true},
      {"a date of NUL bytes", with(82, std::string(8, '\0')), true},
      {"data type 9", with(94, "\x09"), false},
      {"data type of a blank", with(94, " "), false},
      {"a date that is text", with(82, "dog days"), false},
      {"a date of seven digits", with(82, "2026122 "), false},
      {"another version", with(5, "01"), false},
      {"text", "SAUCE00 is the name of my dog" + std::string(99, '.'), false},
      {"a byte short", good.substr(1), false},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadSauce(c.bytes).has_value(), c.record) << c.what;
  EXPECT_EQ(CommentBlockSize(*ReadSauce(with(104, "\x03"))), 5u + 3 * 64);
  EXPECT_EQ(CommentBlockSize(*ReadSauce(good)), 0u);
}

TEST(Sauce, TheDateIsSourceDateEpochsInUtcOrToday) {
  const struct {
    const char* epoch;
    std::string date;  // "" for a refusal
  } cases[] = {
      {"0", "19700101"},         {"86399", "19700101"},      {"86400", "19700102"},
      {"951782400", "20000229"}, {"1798761599", "20261231"}, {"253402300799", "99991231"},
      {"253402300800", ""},      {"-1", ""},                  {"", ""},
      {"12a", ""},               {" 1", ""},                  {"99999999999999999999999", ""},
  };
  support::ScriptedPc pc;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.epoch);
    const shell::Result<std::string> date = SauceDate(c.epoch, pc.dos());
    if (c.date.empty()) {
      EXPECT_EQ(date.failure(),
                shell::UsageError("SOURCE_DATE_EPOCH is no number of seconds since 1970: %s; see: dorvekap --help",
                                  {shell::Argument::Quoted(c.epoch)}));
    } else {
      EXPECT_EQ(date.value(), c.date);
    }
  }
  int year = 0, month = 0, day = 0;
  pc.dos().GetDate(year, month, day);
  char today[16];
  std::snprintf(today, sizeof today, "%04d%02d%02d", year, month, day);
  EXPECT_EQ(SauceDate(nullptr, pc.dos()).value(), today);
}

// A code page by any of iconv's names, told apart from its near relatives;
// no font for charsets that are no DOS code page.
TEST(Sauce, TheFontNamesTheCodePage) {
  const struct {
    const char* charset;
    const char* font;  // nullptr for none
  } cases[] = {
      {"CP857", "IBM VGA 857"},     {"IBM857", "IBM VGA 857"}, {"857", "IBM VGA 857"},
      {"CSIBM857", "IBM VGA 857"},  {"cp437", "IBM VGA 437"},  {"CP850", "IBM VGA 850"},
      {"CP858", "IBM VGA 858"},     {"CP866", "IBM VGA 866"},  {"ISO-8859-1", "IBM VGA 819"},
      {"UTF-8", nullptr},           {"CP1254", nullptr},        {"ISO-8859-9", nullptr},
      {"UTF-16", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> font = SauceFont(c.charset);
    EXPECT_EQ(font.value_or("none"), c.font == nullptr ? "none" : c.font) << c.charset;
  }
}

// The other way: a record's font names the charset of its text, code page
// 437 for an IBM font named alone; fonts of other machines, and code pages
// iconv does not know, name none.
TEST(Sauce, TheFontNamesTheCharsetOfTheText) {
  const struct {
    const char* font;
    const char* charset;  // nullptr for none
  } cases[] = {
      {"IBM VGA", "CP437"},       {"IBM EGA", "CP437"},       {"IBM VGA50", "CP437"},
      {"IBM EGA43", "CP437"},     {"IBM VGA25G", "CP437"},    {"IBM VGA 437", "CP437"},
      {"IBM VGA 857", "CP857"},   {"IBM VGA 850", "CP850"},   {"IBM EGA 866", "CP866"},
      {"IBM VGA50 852", "CP852"}, {"IBM VGA 819", "CP819"},   {"IBM VGA MIK", "MIK"},
      {"IBM VGA 720", nullptr},   {"IBM VGA 8570", nullptr},  {"IBM VGA857", nullptr},
      {"IBM VGAX", nullptr},      {"Amiga Topaz 2+", nullptr}, {"", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> charset = SauceFontCharset(c.font);
    EXPECT_EQ(charset.value_or("none"), c.charset == nullptr ? "none" : c.charset) << c.font;
  }
  // Every font a record is written with names its charset back.
  for (const char* charset : {"CP857", "IBM857", "cp437", "CP850", "CP866", "ISO-8859-1"}) {
    const std::optional<std::string> font = SauceFont(charset);
    ASSERT_TRUE(font) << charset;
    EXPECT_EQ(SauceFont(SauceFontCharset(*font).value_or("UTF-8")), font) << charset;
  }
}

// The record a request makes carries the font of its charset, and a charset
// that SAUCE names no font for is refused as a usage error.
TEST(Sauce, TheRequestedRecordHoldsTheFontOfItsCharset) {
  const struct {
    const char* charset;
    const char* font;  // nullptr for a refusal
  } cases[] = {
      {"CP857", "IBM VGA 857"}, {"cp437", "IBM VGA 437"}, {"CP850", "IBM VGA 850"},
      {"UTF-8", nullptr},       {"CP1254", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.charset);
    const shell::Result<Sauce> record = RequestedSauce({"Show", "", "", "20260101", 9}, "show.com", c.charset);
    if (c.font == nullptr) {
      EXPECT_EQ(record.failure(),
                shell::UsageError(
                    "--sauce takes a DOS code page that SAUCE names a font for (CP857, CP437, CP850, ...), not %s; "
                    "see: dorvekap --help",
                    {shell::Argument::Quoted(c.charset)}));
    } else {
      ASSERT_TRUE(record.ok());
      EXPECT_EQ(record.value().font, c.font);
    }
  }
}

}  // namespace
}  // namespace comout
