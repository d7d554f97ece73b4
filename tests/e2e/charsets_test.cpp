// Texts from everywhere through the real binary: /U and /X in any charset
// iconv knows, the end-of-file character and SAUCE records of DOS art, and
// a word on standard error about what did not fit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/binary_run.h"
#include "support/charset.h"
#include "support/files.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Tail of the messages that end with status 2; the status 1 message about a character in the text
// goes without it.
const std::string kHelp = "; see: dorvekap --help";

// Runs dorvekap with args in dir; gives how it ended.
support::Ended In(const fs::path& dir, const std::vector<std::string>& args) {
  return support::RunBinary({.args = args, .dir = dir});
}

// The UTF-8 form is the reference: /U of it makes a.com, and b.com, made from the same text in the
// other charset, must equal it byte for byte. Then /X writes b.com back as text and /U of that
// must give the same bytes once more, so a loss in either direction shows.
TEST(Charsets, EachTextGivesTheProgramOfItsUtf8FormAndComesBack) {
  const std::string turkish = "Günaydın, çağ ışığı: ÖĞÜŞİÇ\n";
  const std::string art = "╔═╗ ░▒▓█\n╚═╝ └─┘\n";
  const struct {
    const char* charset;
    std::string text;
  } cases[] = {
      {"CP1254", turkish}, {"ISO-8859-9", turkish}, {"CP437", art}, {"CP850", art}, {"UTF-16", turkish + art},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.charset);
    support::TempDir dir;
    ASSERT_TRUE(support::WriteFile(dir / "utf8.txt", c.text));
    ASSERT_TRUE(support::WriteFile(dir / "other.txt", support::InCharset(c.text, c.charset)));
    ASSERT_EQ(In(dir.path(), {"/U", "utf8.txt", "a"}).status, 0);
    // The option stands after the operands here, joined by "=" in the /X call below and before the
    // operands in the last /U, so all three spellings are run.
    const support::Ended run = In(dir.path(), {"/U", "other.txt", "b", "--charset", c.charset});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "Wrote: b.com\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(support::ReadFile(dir / "b.com"), support::ReadFile(dir / "a.com"));

    // The output is named without an extension; the next call reads it as back.txt.
    ASSERT_EQ(In(dir.path(), {"/X", std::string("--charset=") + c.charset, "b.com", "back"}).status, 0);
    ASSERT_EQ(In(dir.path(), {"/U", "--charset", c.charset, "back.txt", "c"}).status, 0);
    EXPECT_EQ(support::ReadFile(dir / "c.com"), support::ReadFile(dir / "a.com"));
  }
}

// A charset that iconv does not know is a usage error; one that it cannot
// open for another reason (no memory: a library of the tests makes
// iconv_open fail so) says why. A character the charset lacks is named.
TEST(Charsets, RefusalsWriteNothing) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
    const char* preload = nullptr;
  } cases[] = {
      {{"/U", "art.txt", "--charset", "NO-SUCH-CHARSET"}, 2,
       "dorvekap: unknown charset 'NO-SUCH-CHARSET' for --charset" + kHelp + "\n"},
      {{"/X", "ART.COM", "--charset="}, 2, "dorvekap: unknown charset '' for --charset" + kHelp + "\n"},
      {{"/X", "ART.COM", "--charset", "CP1254"}, 1,
       "dorvekap: page 1, line 2, column 1: U+2554 (╔) is not in the charset 'CP1254'\n"},
      {{"/U", "art.txt", "--charset", "ISO-8859-9"}, 1,
       "dorvekap: cannot convert text of the charset 'ISO-8859-9': Cannot allocate memory\n",
       DORVEKAP_ICONV_OPEN_FAILS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    support::TempDir dir;
    ASSERT_TRUE(support::WriteFile(dir / "art.txt", "Sanat\n╔═╗\n"));
    ASSERT_EQ(In(dir.path(), {"/U", "art.txt", "ART"}).status, 0);
    support::RunOptions options{.args = c.args, .dir = dir.path()};
    if (c.preload != nullptr) options.env = {{"LD_PRELOAD", c.preload}, {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
    const support::Ended run = support::RunBinary(std::move(options));
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 2) << "nothing written";
  }
}

// What follows the end-of-file character, and a SAUCE record with its
// comments, never reach a page; /C keeps the byte 1Ah as data.
TEST(Charsets, ArtFilesEndAtTheEndOfFileCharacter) {
  support::TempDir dir;
  const std::string art = support::InCharset("╔═╗\n╚═╝\n", "CP437");
  // A SAUCE record is 128 bytes: 7 of identifier and version, then 121 of fields, blank here but
  // for the two set below.
  std::string sauce = "SAUCE00" + std::string(121, ' ');
  sauce[94] = 1;  // character data
  // The number of 64-byte comment lines. It has to agree with the single line of c's after COMNT,
  // or the block in front of the record would have another length.
  sauce[104] = 1;
  const std::string comments = "COMNT" + std::string(64, 'c');
  ASSERT_TRUE(support::WriteFile(dir / "plain.ans", art));
  ASSERT_TRUE(support::WriteFile(dir / "marked.ans", art + "\x1A" + comments + sauce));
  // With no 1Ah in front, only the record at the end tells where the art stops.
  ASSERT_TRUE(support::WriteFile(dir / "bare.ans", art + comments + sauce));
  for (const char* name : {"plain", "marked", "bare"}) {
    // No output name is given, so the program takes the name of its input: plain.ans gives
    // plain.com.
    ASSERT_EQ(In(dir.path(), {"/U", std::string(name) + ".ans", "--charset", "CP437"}).status, 0) << name;
  }
  EXPECT_EQ(support::ReadFile(dir / "plain.com").size(), 8518u);
  EXPECT_EQ(support::ReadFile(dir / "marked.com"), support::ReadFile(dir / "plain.com"));
  EXPECT_EQ(support::ReadFile(dir / "bare.com"), support::ReadFile(dir / "plain.com"));

  ASSERT_TRUE(support::WriteFile(dir / "DOS.TXT", "a\r\n\x1A"));
  ASSERT_EQ(In(dir.path(), {"/C", "DOS.TXT"}).status, 0);
  // Offset 518 + 2 * 80 = 678 is where the first character of the text's second line lands; /C
  // must have put the 1Ah there and not ended the text at it.
  EXPECT_EQ(support::ReadFile(dir / "DOS.COM").substr(518 + 2 * 80, 1), "\x1A");
}

// Only what was lost is said: blank lines after the pages lose nothing.
TEST(Charsets, WhatDidNotFitIsSaidOnStandardError) {
  std::string longText;
  for (int i = 1; i <= 100; ++i) longText += (i == 3 ? std::string(100, 'x') : "satır " + std::to_string(i)) + "\n";
  std::string lines92;
  for (int i = 1; i <= 92; ++i) lines92 += "satır " + std::to_string(i) + "\n";
  const struct {
    std::string text;
    std::string err;
  } cases[] = {
      {longText,
       "dorvekap: warning: lines 92 to 100 did not fit on the pages\n"
       "dorvekap: long.txt:3: warning: 1 line is longer than 80 columns and goes on over the next rows\n"},
      {lines92 + "\n\n\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    support::TempDir dir;
    ASSERT_TRUE(support::WriteFile(dir / "long.txt", c.text));
    const support::Ended run = In(dir.path(), {"/U", "long.txt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "Wrote: long.com\n");
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(support::ReadFile(dir / "long.com").size(), 8518u);
  }
}

// /X --sauce writes code page 857 (or the DOS code page --charset names),
// lines ended by CR LF but a full row, and a record dated by
// SOURCE_DATE_EPOCH, so that two runs write the same file; /U of it, in the
// charset its record names, makes the same program again.
TEST(Charsets, TheSauceFileOfXComesBackThroughU) {
  support::TempDir dir;
  std::string full;
  for (int i = 0; i < 80; ++i) full += "═";
  ASSERT_TRUE(support::WriteFile(dir / "art.txt", "Öykü ╔═╗\n" + full + "\n\n╚═╝\n"));
  ASSERT_EQ(In(dir.path(), {"/U", "art.txt", "ART"}).status, 0);
  const struct {
    std::vector<std::string> options;
    const char* charset;
    const char* font;
  } cases[] = {
      {{"--sauce"}, "CP857", "IBM VGA 857"},
      {{"--sauce", "--charset=IBM437", "--cell", "8"}, "CP437", "IBM VGA 437"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.charset);
    std::vector<std::string> args = {"/X", "ART.COM", "art.ans", "--title", "Öykü"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    for (const char* name : {"art.ans", "again.ans"}) {
      args[2] = name;
      const support::Ended run =
          support::RunBinary({.args = args, .dir = dir.path(), .env = {{"SOURCE_DATE_EPOCH", "1798675200"}}});
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.out, "Wrote: " + std::string(name) + "\n");
    }
    const std::string file = support::ReadFile(dir / "art.ans");
    EXPECT_EQ(support::ReadFile(dir / "again.ans"), file);
    std::string lines = "Öykü ╔═╗\r\n" + full + "\r\n╚═╝\r\n";
    for (int i = 4; i < 92; ++i) lines += "\r\n";
    const std::string text = support::InCharset(lines, c.charset);
    EXPECT_EQ(file.substr(0, text.size() + 1), text + "\x1A");
    const std::string record = file.substr(text.size() + 1);
    EXPECT_EQ(record.substr(0, 7 + 4), "SAUCE00" + support::InCharset("Öykü", c.charset));
    EXPECT_EQ(record.substr(82, 8), "20261231");
    EXPECT_EQ(record.substr(106, std::string(c.font).size()), c.font);

    ASSERT_EQ(In(dir.path(), {"/U", "art.ans", "BACK"}).status, 0);
    EXPECT_EQ(support::ReadFile(dir / "BACK.COM"), support::ReadFile(dir / "ART.COM"));
  }
}

}  // namespace
}  // namespace e2e
