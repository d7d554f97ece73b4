// /U and /X on the scripted machine: host text files to programs and back.
#include "comout/unicode_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "comout/com_image.h"
#include "comout/convert.h"
#include "comout/program_file.h"
#include "comout/rows_program.h"
#include "comout/sauce.h"
#include "host/host_text.h"
#include "pc/cp857.h"
#include "pc/utf8.h"
#include "shell/credit.h"
#include "support/charset.h"
#include "support/files.h"
#include "support/scripted_pc.h"

namespace comout {
namespace {

namespace fs = std::filesystem;

using shell::Outcome;
using support::Fault;

// What a failed run says on standard error, in English, without the line
// end: "" when it failed with no line or did not fail.
std::string Says(const Outcome& outcome) {
  return outcome.diagnostic ? shell::DiagnosticLine(*outcome.diagnostic) : "";
}

// The warnings of a run, in English, without "dorvekap: warning: ".
std::vector<std::string> Warnings(const Outcome& outcome) {
  std::vector<std::string> warnings;
  for (const shell::Diagnostic& w : outcome.warnings) {
    warnings.push_back(shell::DiagnosticLine(w).substr(std::string_view("dorvekap: ").size()));
  }
  return warnings;
}

// The text form of CP857 bytes: each byte as the character it shows as,
// NUL as itself.
std::string Utf8Form(std::string_view cp857) {
  std::string text;
  for (const char b : cp857) {
    const auto byte = static_cast<unsigned char>(b);
    pc::AppendUtf8(text, byte == 0 ? U'\0' : pc::kCp857TextCharacters[byte]);
  }
  return text;
}

// The command of the operands IN [OUT].
TextCommand Command(const std::vector<std::string>& args, const std::string& charset) {
  return {args.empty() ? "" : args[0], args.size() < 2 ? "" : args[1], charset};
}

class UnicodeText : public ::testing::Test {
 protected:
  Outcome U(const std::vector<std::string>& args, const std::string& charset = "UTF-8", Fault fault = Fault::kNone,
            long after = 0) {
    Machine(fault, after);
    return ConvertUnicodeText(pc_->dos(), Command(args, charset), credit_);
  }
  // /U - out, the bytes on standard input.
  Outcome Piped(std::string_view bytes, const std::string& charset) {
    Machine(Fault::kNone, 0);
    pc_->disk.input = bytes;
    return ConvertUnicodeText(pc_->dos(), Command({"-", "out"}, charset), credit_);
  }
  Outcome X(const std::vector<std::string>& args, const std::string& charset = "UTF-8", Fault fault = Fault::kNone,
            long after = 0) {
    Machine(fault, after);
    return ExtractUnicodeText(pc_->dos(), Command(args, charset));
  }
  Outcome C(std::string_view tail) {
    Machine(Fault::kNone, 0);
    shell::Console console(*pc_);
    const shell::ArgList args = shell::SplitCommandLine(shell::CommandTail(tail), 3);
    return ConvertTextFile(console, pc_->dos(), args, credit_);
  }

  // The program /U writes from a UTF-8 text (whatever it warns of).
  std::string FromText(std::string_view text) {
    Put("in.txt", text);
    const Outcome outcome = U({"in.txt", "out"});
    EXPECT_EQ(outcome.kind, Outcome::Kind::kWrote) << ::testing::PrintToString(outcome);
    EXPECT_EQ(outcome.written, "out.com");
    return Get("out.com");
  }

  void Put(const std::string& name, std::string_view bytes) {
    fs::create_directories((dir_ / name).parent_path());
    ASSERT_TRUE(support::WriteFile(dir_ / name, bytes));
  }
  std::string Get(const std::string& name) const { return support::ReadFile(dir_ / name); }
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir_.path())) {
      names.insert(e.path().lexically_relative(dir_.path()).string());
    }
    return names;
  }

  // The program the image builder makes from these rows.
  std::string Expected(const std::vector<std::string>& rows) const { return testing::ProgramOfRows(rows, credit_); }

  support::TempDir dir_;
  std::string credit_ = shell::BuildCreditText();
  std::optional<support::ScriptedPc> pc_;

  void Machine(Fault fault = Fault::kNone, long after = 0) {
    pc_.emplace(dir_.path());
    pc_->disk.Inject(fault, after);
  }
};

// Random lines of any bytes, long ones among them: /U of their UTF-8 LF
// form writes what /C writes from their CP857 CR LF form.
TEST_F(UnicodeText, WritesWhatCWritesFromTheCp857Form) {
  std::mt19937 random(857);
  for (int run = 0; run < 100; ++run) {
    const int lineCount = std::uniform_int_distribution<int>(0, 110)(random);
    std::string cp857;
    std::string utf8;
    for (int n = 0; n < lineCount; ++n) {
      const int longest = random() % 8 == 0 ? 300 : 90;
      std::string line;
      for (int i = std::uniform_int_distribution<int>(0, longest)(random); i > 0; --i) {
        char b = static_cast<char>(random() % 256);
        // CR LF inside a line would end it in the CP857 form.
        if (b == '\n' && !line.empty() && line.back() == '\r') b = '\x0C';
        line += b;
      }
      cp857 += line + "\r\n";
      utf8 += Utf8Form(line) + "\n";
    }
    Put("NOTES.TXT", cp857);
    ASSERT_EQ(C("/C NOTES.TXT"), Outcome::Summary("NOTES.COM"));
    SCOPED_TRACE("run " + std::to_string(run));
    ASSERT_EQ(FromText(utf8), Get("NOTES.COM"));
  }
}

TEST_F(UnicodeText, LineEndsTabsControlsAndTheByteOrderMark) {
  const std::string a79(79, 'a');
  const std::string a80(80, 'a');
  const std::string x4095(4095, 'x');
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> rows;
  } cases[] = {
      {"LF, CR LF and CR", "a\nb\r\nc\rd", {"a", "b", "c", "d"}},
      {"empty lines of each end", "\n\r\n\r\rx", {"", "", "", "", "x"}},
      {"a last line end adds no line", "a\n", {"a"}},
      {"empty text", "", {}},
      {"a byte-order mark at the start", "\xEF\xBB\xBF" "Çıkış\n", {std::string("Çıkış"_cp)}},
      {"tabs to every eighth column", "\tx\nabc\ty\n12345678\tz\n", {"        x", "abc     y", "12345678        z"}},
      {"a tab at column 80", a79 + "\tb", {a79 + " ", "b"}},
      {"a tab after a full row", a80 + "\tb", {a80, "        b"}},
      {"the screen's control glyphs", "☺◘○◙♪⌂↑↓⁋⸹", {"\x01\x08\x09\x0A\x0D\x7F\x18\x19\x14\x15"}},
      {"control characters as their own bytes", std::string("\x01\x1B\x7F\0.", 5), {std::string("\x01\x1B\x7F\0.", 5)}},
      {"bytes the screen shows alike", "\u00A0\u00AD-▯▮¶§", {"\xFF\xF0-\xE7\xF2\xF4\xF5"}},
      {"Turkish and box drawings", "İĞŞÖÜÇ ığşöüç ╔═╗", {std::string("İĞŞÖÜÇ ığşöüç ╔═╗"_cp)}},
      {"a character cut by the chunk of reading", x4095 + "ş", [&] {
         std::vector<std::string> rows(51, std::string(80, 'x'));
         rows.push_back(std::string(15, 'x') + "\x9F");
         return rows;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FromText(c.text), Expected(c.rows));
  }
}

TEST_F(UnicodeText, ReadsTheLocaleCharset) {
  Put("in.txt", "\xDE" "eker \xFE" "ey\n");  // Şeker şey in Latin-5
  EXPECT_EQ(U({"in.txt"}, "ISO-8859-9"), Outcome::Wrote("in.com"));
  EXPECT_EQ(Get("in.com"), Expected({std::string("Şeker şey"_cp)}));
  Put("in.txt", "ab\n\x85");  // a C1 control: no CP857 byte
  const Outcome refused = U({"in.txt"}, "ISO-8859-9");
  EXPECT_EQ(refused.kind, Outcome::Kind::kFailed);
  EXPECT_EQ(Says(refused), "dorvekap: in.txt:2:1: U+0085 is not in code page 857");
}

// What would be placed is refused with its line and column (tabs
// expanded), and nothing is written; what comes after the 92nd row is
// never looked at.
TEST_F(UnicodeText, CharactersWithoutAByteAreRefusedWhereTheyStand) {
  std::string rows92;
  for (int i = 0; i < 91; ++i) rows92 += "satır\n";
  const struct {
    const char* what;
    std::string text;
    std::optional<std::string> message;
  } cases[] = {
      {"a Greek letter after a tab", "ab\n\ncd\t\xCE\xB1x\n", "in.txt:3:9: U+03B1 (α) is not in code page 857"},
      {"beyond the plane", "\xF0\x9F\x98\x80", "in.txt:1:1: U+1F600 (😀) is not in code page 857"},
      {"a byte-order mark not at the start", "a\xEF\xBB\xBF", "in.txt:1:2: U+FEFF is not in code page 857"},
      {"CR LF counts one line", "a\r\nb\r\n\xCE\xB1", "in.txt:3:1: U+03B1 (α) is not in code page 857"},
      {"no UTF-8", "ok\n\xFF", "in.txt:2:1: byte 0xFF is no character of the text's charset"},
      {"an overlong form", "a\xC0\xAF", "in.txt:1:2: byte 0xC0 is no character of the text's charset"},
      {"cut off at the end", "ab\xE2\x98", "in.txt:1:3: byte 0xE2 is no character of the text's charset"},
      {"column 80 of the last row", rows92 + std::string(79, 'a') + "\xCE\xB1",
       "in.txt:92:80: U+03B1 (α) is not in code page 857"},
      {"column 81 of the last row", rows92 + std::string(80, 'a') + "\xCE\xB1", std::nullopt},
      {"a line after the last row", rows92 + "a\n\xCE\xB1\xFF", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir_ / "in.com");
    Put("in.txt", c.text);
    const Outcome outcome = U({"in.txt"});
    if (c.message) {
      EXPECT_EQ(outcome.kind, Outcome::Kind::kFailed);
      EXPECT_EQ(Says(outcome), "dorvekap: " + *c.message);
      EXPECT_EQ(Files(), std::set<std::string>{"in.txt"});
    } else {
      EXPECT_EQ(outcome.kind, Outcome::Kind::kWrote);
      EXPECT_EQ(Get("in.com").size(), 8518u);
    }
  }
}

// A program from random lines of the bytes 1 to 255, with blanks at the
// end of many: /U of what /X wrote is the program again.
TEST_F(UnicodeText, TextFromAProgramGivesTheProgramBack) {
  std::mt19937 random(2024);
  for (int run = 0; run < 100; ++run) {
    std::vector<std::string> rows(92);
    for (std::string& row : rows) {
      row.resize(std::uniform_int_distribution<std::size_t>(0, 80)(random));
      for (char& b : row) b = static_cast<char>(1 + random() % 255);
      if (random() % 2 == 0) row += std::string(random() % 10, ' ');
      row.resize(std::min<std::size_t>(row.size(), 80));
    }
    const std::string program = Expected(rows);
    Put("show.com", program);
    ASSERT_EQ(X({"show.com"}), Outcome::Wrote("show.txt"));
    ASSERT_EQ(U({"show.txt", "back"}), Outcome::Wrote("back.com"));
    SCOPED_TRACE("run " + std::to_string(run));
    ASSERT_EQ(Get("back.com"), program);
  }
}

TEST_F(UnicodeText, TextFromAProgramShowsEachByteAsItsCharacter) {
  std::vector<std::string> rows(92);
  rows[0] = std::string("Çıkış "_cp) + "\x01 ";
  rows[1] = std::string("\x09\x0A\x0D\x14\x15\x7F\xE7\xF0\xF2\xF4\xF5", 11);
  rows[22] = std::string(80, '\xC4');
  rows[30] = std::string("ab\0 \0", 5);  // NUL shows as a blank
  rows[91] = "son\xFF";
  Put("show.com", Expected(rows));
  ASSERT_EQ(X({"show.com", "text"}), Outcome::Wrote("text.txt"));
  std::vector<std::string> lines(92);
  lines[0] = "Çıkış ☺";
  lines[1] = "○◙♪⁋⸹⌂▯\u00AD▮¶§";
  lines[22] = "────────────────────────────────────────────────────────────────────────────────";
  lines[30] = "ab";
  lines[91] = "son\u00A0";
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  EXPECT_EQ(Get("text.txt"), text);

  // Back through /U a NUL is a blank.
  ASSERT_EQ(U({"text.txt"}), Outcome::Wrote("text.com"));
  rows[30] = "ab";
  EXPECT_EQ(Get("text.com"), Expected(rows));
}

TEST_F(UnicodeText, OnlyAGeneratedProgramIsTurnedIntoText) {
  Put("notes.com", "not a program");
  fs::create_directory(dir_ / "dir.com");
  const struct {
    const char* input;
    std::string says;
  } cases[] = {
      {"notes.com", "dorvekap: 'notes.com' is no program made by dorvekap"},
      {"missing.com", "dorvekap: cannot read 'missing.com': No such file or directory (2)"},
      {"dir.com", "dorvekap: cannot read 'dir.com': Is a directory (5)"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = X({c.input});
    EXPECT_EQ(outcome.kind, Outcome::Kind::kFailed) << c.input;
    EXPECT_EQ(Says(outcome), c.says);
    EXPECT_EQ(Files(), (std::set<std::string>{"notes.com", "dir.com"})) << c.input;
  }
}

// Paths are taken as the shell passed them; the name rule applies to the
// last component, and the output goes beside the input unless a path is
// given. Input names of any length; an output given in full (with its dot),
// or one that is no program, of any length too.
TEST_F(UnicodeText, OutputNames) {
  const std::string program = Expected({"bir"});
  const struct {
    char mode;
    std::string input;
    std::vector<std::string> args;
    std::string written;
  } cases[] = {
      {'U', "notes.txt", {"notes.txt"}, "notes.com"},
      {'U', "My Notes.txt", {"My Notes.txt"}, "My Notes.com"},
      {'U', "dir with blank/Ab c.d.txt", {"dir with blank/Ab c.d.txt"}, "dir with blank/Ab c.com"},
      {'U', "v1.2/notes", {"v1.2/notes"}, "v1.2/notes.com"},
      {'U', "a long directory name/n.txt", {"a long directory name/n.txt"}, "a long directory name/n.com"},
      {'U', "şşşşşşşş.txt", {"şşşşşşşş.txt"}, "şşşşşşşş.com"},  // 8 characters in 16 bytes
      {'U', "sub/notes.txt", {"sub/notes.txt", "show"}, "show.com"},
      {'U', "notes.txt", {"notes.txt", "show.exe"}, "show.exe"},
      {'U', "notes.txt", {"notes.txt", "v1.2/show"}, "v1.2/show.com"},
      {'U', "my-long-notes-file.txt", {"my-long-notes-file.txt", "SHOW"}, "SHOW.COM"},
      {'U', "my-long-notes-file.txt", {"my-long-notes-file.txt", "my-long-notes-file.COM"},
       "my-long-notes-file.COM"},
      {'U', "notes.txt", {"notes.txt", "dir with blank/.COM"}, "dir with blank/.COM"},
      {'X', "show.com", {"show.com"}, "show.txt"},
      {'X', "d/Show Me.com", {"d/Show Me.com", "notes"}, "notes.txt"},
      {'X', "show.com", {"show.com", "notes.md"}, "notes.md"},
      {'X', "a-long-program-name.com", {"a-long-program-name.com"}, "a-long-program-name.txt"},
      {'X', "show.com", {"show.com", "a long text name"}, "a long text name.txt"},
      // The added extension follows the case of the name it is added to,
      // not that of its folders or of the input's extension: capitals for
      // a name of capitals (digits and signs beside them), small letters
      // for any other.
      {'U', "NOTES.TXT", {"NOTES.TXT"}, "NOTES.COM"},
      {'U', "NOTES.txt", {"NOTES.txt"}, "NOTES.COM"},
      {'U', "notes.TXT", {"notes.TXT"}, "notes.com"},
      {'U', "Notes.txt", {"Notes.txt"}, "Notes.com"},
      {'U', "SHOW-2.txt", {"SHOW-2.txt"}, "SHOW-2.COM"},
      {'U', "2024.txt", {"2024.txt"}, "2024.com"},
      {'U', "ŞİİR.txt", {"ŞİİR.txt"}, "ŞİİR.COM"},
      {'U', "IŞIK.txt", {"IŞIK.txt"}, "IŞIK.COM"},
      {'U', "ılık.txt", {"ılık.txt"}, "ılık.com"},
      {'U', "ÇAĞı.txt", {"ÇAĞı.txt"}, "ÇAĞı.com"},
      {'U', "UPPER/notes.txt", {"UPPER/notes.txt"}, "UPPER/notes.com"},
      {'U', "notes.txt", {"notes.txt", "v1.2/SHOW"}, "v1.2/SHOW.COM"},
      {'X', "SHOW.COM", {"SHOW.COM"}, "SHOW.TXT"},
      {'X', "show.com", {"show.com", "NOTES"}, "NOTES.TXT"},
      {'X', "SHOW.COM", {"SHOW.COM", "Notes"}, "Notes.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    fs::remove_all(dir_.path());
    fs::create_directories(dir_ / "v1.2");
    fs::create_directories(dir_ / "dir with blank");
    fs::create_directories(dir_ / "UPPER");
    Put(c.input, c.mode == 'U' ? "bir\n" : program);
    EXPECT_EQ(c.mode == 'U' ? U(c.args) : X(c.args), Outcome::Wrote(c.written));
    EXPECT_EQ(Get(c.written), c.mode == 'U' ? program : "bir\n" + std::string(91, '\n'));
  }
}

TEST_F(UnicodeText, RefusedNamesWriteNothing) {
  Put("notes.txt", "keep me\n");
  Put("show.com", Expected({"old"}));
  Put(".show.com", Expected({"old"}));
  fs::create_symlink(dir_ / "notes.txt", dir_ / "link.com");
  // The DOS rule for a program's name, and that a name can be given.
  const auto longName = [](const std::string& name) {
    return "dorvekap: the name '" + name +
           "' does not keep DOS's rule of at most 8 characters before the dot; give the program a name: "
           "dorvekap /U TEXT PROGRAM";
  };
  const auto noName = [](const std::string& name) { return "dorvekap: '" + name + "' names no file"; };
  const auto input = [](const std::string& name) { return "dorvekap: '" + name + "' is the input itself"; };
  const struct {
    char mode;
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {'U', {"longname1.txt"}, longName("longname1.com")},
      {'U', {"dir/longname1"}, longName("dir/longname1.com")},
      {'U', {"şşşşşşşşş.txt"}, longName("şşşşşşşşş.com")},
      {'U', {"notes.txt", "longname1"}, longName("longname1.com")},
      {'U', {"notes.txt", "dir/longname1"}, longName("dir/longname1.com")},
      // No name before the dot.
      {'U', {".notes"}, noName(".com")},
      {'U', {"dir/"}, noName("dir/.com")},
      {'U', {"notes.txt", "dir/"}, noName("dir/.com")},
      // The output would be the input.
      {'U', {"notes.txt", "notes.txt"}, input("notes.txt")},
      {'U', {"notes.txt", "./notes.txt"}, input("./notes.txt")},
      {'U', {"notes.txt", "link.com"}, input("link.com")},
      {'X', {".show.com"}, noName(".txt")},
      {'X', {"show.com", "show.com"}, input("show.com")},
      // What the input is comes first: a text is no program for /X, and a
      // program, whose name /U would give the output, is no text.
      {'X', {"notes.txt"}, "dorvekap: 'notes.txt' is no program made by dorvekap"},
      {'U', {"show.com"},
       "dorvekap: 'show.com' is a program made by dorvekap, not a text; dorvekap /X show.com writes its pages as "
       "text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Outcome outcome = c.mode == 'U' ? U(c.args) : X(c.args);
    EXPECT_EQ(outcome.kind, Outcome::Kind::kFailed);
    EXPECT_EQ(Says(outcome), c.says);
    EXPECT_EQ(Files(), (std::set<std::string>{"notes.txt", "show.com", ".show.com", "link.com"}));
    EXPECT_EQ(Get("notes.txt"), "keep me\n");
  }
}

// A file that cannot be read or written: its name, the reason and the
// code in hexadecimal, a device error n as 19 + n. The old output and the
// input stay as they were, and no temporary file is left.
TEST_F(UnicodeText, FileFailuresLoseNothing) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "Satır " + std::to_string(i) + " ☺\n";
  const std::string oldProgram = Expected({"eski"});
  const struct {
    const char* what;
    char mode;
    std::vector<std::string> args;
    Fault fault;
    long after;
    std::string says;
  } cases[] = {
      {"missing input", 'U', {"none.txt", "show"}, Fault::kNone, 0,
       "cannot read 'none.txt': No such file or directory (2)"},
      {"input a directory", 'U', {"sub", "show"}, Fault::kNone, 0, "cannot read 'sub': Is a directory (5)"},
      {"no directory for the output", 'U', {"notes.txt", "none/show"}, Fault::kNone, 0,
       "cannot create 'none/show.com': No such file or directory (2)"},
      {"input drive not ready", 'U', {"notes.txt", "show"}, Fault::kNotReady, 0,
       "cannot read 'notes.txt': the drive is not ready (15)"},
      {"read fault", 'U', {"notes.txt", "show"}, Fault::kReadFault, 0, "cannot read 'notes.txt': read fault (1E)"},
      {"read fault on standard input", 'U', {"-", "show"}, Fault::kReadFault, 0,
       "cannot read standard input: read fault (1E)"},
      {"output write-protected", 'U', {"notes.txt", "show"}, Fault::kWriteProtected, 0,
       "cannot create 'show.com': the medium is write-protected (13)"},
      {"write-protected at the write", 'U', {"notes.txt", "show"}, Fault::kWriteProtected, 1,
       "cannot write 'show.com': the medium is write-protected (13)"},
      {"a short write", 'U', {"notes.txt", "show"}, Fault::kShortWrite, 0,
       "cannot write 'show.com': No space left on device (8)"},
      {"a full disk part-way", 'U', {"notes.txt", "show"}, Fault::kDiskFull, 5000,
       "cannot write 'show.com': No space left on device (8)"},
      {"a text: full disk", 'X', {"prog.com", "notes.txt"}, Fault::kDiskFull, 10,
       "cannot write 'notes.txt': No space left on device (8)"},
      {"a text: write-protected", 'X', {"prog.com", "notes.txt"}, Fault::kWriteProtected, 0,
       "cannot create 'notes.txt': the medium is write-protected (13)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Put("notes.txt", text);
    Put("show.com", oldProgram);
    Put("prog.com", Expected({"yeni"}));
    fs::create_directories(dir_ / "sub");
    const Outcome outcome = c.mode == 'U' ? U(c.args, "UTF-8", c.fault, c.after) : X(c.args, "UTF-8", c.fault, c.after);
    EXPECT_EQ(outcome.kind, Outcome::Kind::kFailed);
    EXPECT_EQ(Says(outcome), "dorvekap: " + c.says);
    EXPECT_EQ(Files(), (std::set<std::string>{"notes.txt", "show.com", "prog.com", "sub"}));
    EXPECT_EQ(Get("notes.txt"), text);
    EXPECT_EQ(Get("show.com"), oldProgram);
  }
}

// Texts from Windows, older Unix systems and DOS art tools read in their
// charsets give the program their UTF-8 form gives; /X writes each back in
// its charset, and /U of that gives the program again.
TEST_F(UnicodeText, TextsInOtherCharsetsGiveTheProgramOfTheirUtf8Form) {
  const std::string turkish = "Merhaba dünya: çağ, ışık, ÖĞÜŞİÇ ığüşöç\nİkinci satır\tsekme\n";
  const std::string art = "╔══╗ ░▒▓█\n║▄▀║ ┌─┬─┐\n╚══╝ └─┴─┘\n";
  const struct {
    const char* charset;
    std::string text;
  } cases[] = {
      {"CP1254", turkish},  {"WINDOWS-1254", turkish}, {"ISO-8859-9", turkish}, {"CP857", turkish + art},
      {"CP437", art},       {"CP850", art},            {"UTF-16", turkish + art}, {"UTF-16LE", turkish + art},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.charset);
    const std::string program = FromText(c.text);
    fs::remove(dir_ / "out.com");
    Put("in.txt", support::InCharset(c.text, c.charset));
    ASSERT_EQ(U({"in.txt", "out"}, c.charset), Outcome::Wrote("out.com"));
    EXPECT_EQ(Get("out.com"), program);

    ASSERT_EQ(X({"out.com", "back.txt"}, c.charset), Outcome::Wrote("back.txt"));
    fs::remove(dir_ / "out.com");
    ASSERT_EQ(U({"back.txt", "out"}, c.charset), Outcome::Wrote("out.com"));
    EXPECT_EQ(Get("out.com"), program);
  }
}

// A page character that the charset lacks is refused with its page, line
// and column before anything is written.
TEST_F(UnicodeText, WhatACharsetLacksIsNotWritten) {
  const std::string program = Expected({"Merhaba", "", "ab\xC9\xCD"});  // ╔ at line 3, column 3
  Put("show.com", program);
  for (const char* charset : {"CP1254", "ISO-8859-9", "ASCII"}) {
    SCOPED_TRACE(charset);
    const Outcome outcome = X({"show.com", "text.txt"}, charset);
    EXPECT_EQ(outcome, Outcome::Failed(shell::Diagnostic{
                           .text = "page %s, line %s, column %s: %s is not in the charset %s",
                           .arguments = {shell::Argument::Number(1), shell::Argument::Number(3),
                                         shell::Argument::Number(3), shell::Argument::Character(U'╔'),
                                         shell::Argument::Quoted(charset)}}));
    EXPECT_EQ(Files(), std::set<std::string>{"show.com"});
  }
}

// A DOS text ends at its end-of-file character; what follows it, a SAUCE
// record and its comment block among them, is never put on a page, and a
// SAUCE record at the end of a file without one is left out too.
TEST_F(UnicodeText, TheEndOfFileCharacterAndASauceRecordEndTheText) {
  const std::string text = "╔══╗\n║ab║\n╚══╝\n";
  const std::string program = FromText(text);
  std::string sauce = "SAUCE00" + std::string("Title") + std::string(128 - 12, ' ');
  sauce[94] = 1;   // character data
  sauce[104] = 2;  // two comment lines
  const std::string comments = "COMNT" + std::string(64, 'c') + std::string(64, 'd');
  std::string noComments = sauce;
  noComments[104] = 0;
  const std::string dosText = support::InCharset(text, "CP437");
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"the end-of-file character", dosText + "\x1A" + "after it, never read\n"},
      {"then a comment block and a SAUCE record", dosText + "\x1A" + comments + sauce},
      {"a SAUCE record with no end-of-file character", dosText + noComments},
      {"and a comment block with it", dosText + comments + sauce},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir_ / "out.com");
    Put("in.txt", c.bytes);
    const Outcome outcome = U({"in.txt", "out"}, "CP437");
    EXPECT_EQ(outcome, Outcome::Wrote("out.com"));
    EXPECT_EQ(Get("out.com"), program);
  }
  // A record shorter than 128 bytes is text.
  fs::remove(dir_ / "out.com");
  Put("in.txt", "SAUCE00 is text\n");
  ASSERT_EQ(U({"in.txt", "out"}), Outcome::Wrote("out.com"));
  EXPECT_EQ(Get("out.com"), Expected({"SAUCE00 is text"}));
}

// A text on standard input, which cannot be sought, gives what the same
// text in a file gives: its end told by the end-of-file character or by a
// SAUCE record and its comment block, wherever the reads cut the input,
// and the same words for what did not fit.
TEST_F(UnicodeText, StandardInputGivesWhatTheFileGives) {
  std::string sauce = "SAUCE00" + std::string("Title") + std::string(128 - 12, ' ');
  sauce[94] = 1;  // character data
  const auto counting = [&](int comments) {
    std::string record = sauce;
    record[104] = static_cast<char>(comments);
    std::string block = "COMNT";
    for (int i = 0; i < comments; ++i) block += std::string(64, static_cast<char>('a' + i % 26));
    return block + record;
  };
  std::string lines100;
  for (int i = 1; i <= 100; ++i) lines100 += "satır " + std::to_string(i) + "\n";
  std::string blankRest;
  for (int i = 0; i < 10000; ++i) blankRest += " \r\n";
  struct Case {
    std::string what;
    std::string bytes;
  };
  std::vector<Case> cases = {
      {"nothing", ""},
      {"one line", "╔══╗ ışık"},
      {"the end-of-file character", "bir\n\x1A" "after it, never read\n"},
      {"a SAUCE record", "bir\n" + counting(0)},
      {"a SAUCE record alone", counting(0)},
      {"the most comments a record counts", "bir\n" + counting(255)},
      {"comments counted, not there", "bir\n" + sauce.substr(0, 104) + "\x02" + sauce.substr(105)},
      {"lines lost, then blanks, comments and a record", lines100 + blankRest + counting(3)},
      {"a record, then a line that shows", "bir\n" + counting(0) + "\niki\n"},
  };
  // A record and its comments after blanks that end near where a read
  // ends: the first read of 4 KiB, or one of 128 KiB after the pages.
  for (const std::size_t blanks : {4000, 4096, 16000, 16453, 20500, 20549, 20550, 150000}) {
    cases.push_back({"a record after " + std::to_string(blanks) + " blanks",
                     lines100 + std::string(blanks, ' ') + counting(2)});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir_ / "out.com");
    Put("in.txt", c.bytes);
    const Outcome fromFile = U({"in.txt", "out"}, "CP857");
    ASSERT_EQ(fromFile.kind, Outcome::Kind::kWrote);
    const std::string program = Get("out.com");
    fs::remove(dir_ / "out.com");
    // The same but the name of the text in the warnings.
    Outcome fromPipe = Piped(c.bytes, "CP857");
    for (shell::Diagnostic& warning : fromPipe.warnings) {
      if (!warning.arguments.empty() && warning.arguments.front().bytes == "-") {
        warning.arguments.front() = shell::Argument::Name("in.txt");
      }
    }
    EXPECT_EQ(fromPipe, fromFile);
    EXPECT_EQ(Get("out.com"), program);
  }
}

// Bytes at the end of a file that only look like a SAUCE record are text,
// on the pages as any other line: a line that begins with "SAUCE00", a
// data type past 8, a date that is none, comments counted but not there.
TEST_F(UnicodeText, TextThatOnlyLooksLikeASauceRecordStaysOnThePage) {
  std::string record = "SAUCE00Title" + std::string(128 - 12, ' ');
  record.replace(82, 8, "20261224");
  record[94] = 1;  // character data
  const auto with = [&](std::size_t at, std::string_view bytes) {
    return std::string(record).replace(at, bytes.size(), bytes);
  };
  std::string dog = "SAUCE00 is the name of my dog, and this line is long enough to fill the last 128 bytes";
  dog += std::string(127 - dog.size(), '.') + "\n";
  const std::string comment = "COMNT" + std::string(64, 'c');
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a line of text", dog},
      {"data type 9", with(94, "\x09")},
      {"a date that is none", with(82, "24.12.26")},
      {"a comment counted, no block", with(104, "\x01")},
      {"a comment block a byte away", comment + "x" + with(104, "\x01")},
      {"two comments counted, one there", comment + with(104, "\x02")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir_ / "out.com");
    Put("in.txt", "bir\n" + c.bytes);
    ASSERT_EQ(U({"in.txt", "out"}).kind, Outcome::Kind::kWrote);
    ComImage image{};
    const std::string program = Get("out.com");
    std::copy(program.begin(), program.end(), image.begin());
    std::string page;
    for (int line = 1; line <= kLinesPerPage; ++line) page += ProgramLine(image, 1, line);
    // Line 2 and the rows it goes on over hold the bytes as they stand.
    EXPECT_EQ(page.find("SAUCE00"), kRowWidth + c.bytes.find("SAUCE00"));
  }
}

// What did not fit is said, one line for the lines of what was lost after
// the pages and one for the lines longer than a row; a text that fits, or
// whose lines after the pages show nothing, gives no word. The rest of a
// long text is read in large blocks, which a CR LF or a lost line may
// straddle.
TEST_F(UnicodeText, WhatDidNotFitIsSaid) {
  std::string lines100;
  for (int i = 1; i <= 100; ++i) lines100 += "satır " + std::to_string(i) + "\n";
  std::string lines91;
  for (int i = 1; i <= 91; ++i) lines91 += "satır\n";
  const std::string lines92 = lines91 + "satır\n";
  const std::string longLine(100, 'x');
  // 60,000 blank lines, more than one block of the rest.
  std::string blankRest;
  for (int i = 0; i < 20000; ++i) blankRest += " \r\n\t\r\r\n";
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> warnings;
  } cases[] = {
      {"92 lines", lines92, {}},
      {"92 lines, the last without its line end", lines92.substr(0, lines92.size() - 1), {}},
      {"a line of 80 columns", std::string(80, 'y') + "\n", {}},
      {"92 lines and 3 blank ones", lines92 + "\n\n\n", {}},
      {"92 lines and blanks, tabs and NUL bytes", lines92 + "  \t\n\r\n\0 \r" + blankRest, {}},
      {"100 lines", lines100, {"warning: lines 93 to 100 did not fit on the pages"}},
      {"93 lines", lines92 + "son", {"warning: line 93 did not fit on the pages"}},
      {"lost lines between blank ones", lines92 + "\n\n x\n\n\ty\r\n\n",
       {"warning: lines 95 to 97 did not fit on the pages"}},
      {"a lost line after many blank ones", lines92 + blankRest + "z\n\n",
       {"warning: line 60093 did not fit on the pages"}},
      {"a lost line before many blank ones", lines92 + "\r\nz" + blankRest,
       {"warning: line 94 did not fit on the pages"}},
      {"the end-of-file character ends what is lost", lines92 + "\n\x1A" + "after it, never read\n", {}},
      {"a character CP857 lacks, after the pages", lines92 + "\nα\n", {"warning: line 94 did not fit on the pages"}},
      {"the last line spills over the pages", lines91 + std::string(80, 'x') + "  \t  \n",
       {"in.txt:92: warning: 1 line is longer than 80 columns and goes on over the next rows"}},
      {"and loses what shows", lines91 + std::string(80, 'x') + "  y\n",
       {"warning: line 92 did not fit on the pages",
        "in.txt:92: warning: 1 line is longer than 80 columns and goes on over the next rows"}},
      {"two long lines, one with a tab", "a\n" + longLine + "\nb\n" + std::string(75, 'z') + "\tq\n",
       {"in.txt:2: warning: 2 lines are longer than 80 columns and go on over the next rows, the first here"}},
      // The long line takes a second row, which pushes the last two lines
      // of the 93 out.
      {"both", longLine + "\n" + lines92,
       {"warning: lines 92 to 93 did not fit on the pages",
        "in.txt:1: warning: 1 line is longer than 80 columns and goes on over the next rows"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // In UTF-16 a line end is no byte of its own: every character is
    // decoded, and the same is said.
    for (const char* charset : {"UTF-8", "UTF-16"}) {
      SCOPED_TRACE(charset);
      fs::remove(dir_ / "out.com");
      Put("in.txt", support::InCharset(c.text, charset));
      const Outcome outcome = U({"in.txt", "out"}, charset);
      EXPECT_EQ(outcome.kind, Outcome::Kind::kWrote);
      EXPECT_EQ(Warnings(outcome), c.warnings);
      EXPECT_EQ(Get("out.com").size(), 8518u);
    }
  }
}

// A SAUCE record of 128 bytes after Ctrl+Z: data type and file type, and
// the font.
std::string SauceOf(int dataType, int fileType, std::string_view font) {
  std::string record = "SAUCE00" + std::string(128 - 7, ' ');
  record.replace(82, 8, "20261224");
  record.replace(90, 16, std::string(16, '\0'));
  record[94] = static_cast<char>(dataType);
  record[95] = static_cast<char>(fileType);
  record.replace(106, 22, std::string(font) + std::string(22 - font.size(), '\0'));
  return "\x1A" + record;
}

// Which texts are read as a terminal shows them: a CR alone goes back over
// its row there, and a full row goes on by itself, so that CR LF after it
// leaves a row empty; as text lines, CR ends a line and CR LF ends a full
// one.
TEST_F(UnicodeText, ArtIsReadAsATerminalShowsIt) {
  const std::string full(80, 'a');
  const std::string text = "one\rTWO\r\n" + full + "\r\nb\r\n";
  const std::vector<std::string> screen = {"TWO", full, "", "b"};
  const std::vector<std::string> lines = {"one", "TWO", full, "b"};
  std::vector<std::string> withEscape = lines;
  withEscape.push_back("\x1B[12");
  const std::string blank100(100, '\n');
  struct Case {
    std::string what;
    std::string name;
    std::string bytes;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"a plain text", "in.txt", text, lines},
      {"a text named .ans", "in.ans", text, screen},
      {"or .ANS", "IN.ANS", text, screen},
      {"a control sequence", "in.txt", "\x1B[0m" + text, screen},
      {"one after the pages' rows", "in.txt", text + blank100 + "\x1B[A", screen},
      {"ESC [ with no final byte is none", "in.txt", text + "\x1B[12\r\n", withEscape},
      {"a control sequence after Ctrl+Z is none", "in.txt", text + "\x1A\x1B[0m", lines},
      {"a record of plain text", "in.txt", text + SauceOf(1, 0, "IBM VGA 857"), screen},
      {"a record of ANSI art", "in.txt", text + SauceOf(1, 1, ""), screen},
      {"a record of ANSI animation", "in.txt", text + SauceOf(1, 2, ""), screen},
      {"a record of some other file", "in.txt", text + SauceOf(1, 3, ""), lines},
      {"a record of binary text", "in.txt", text + SauceOf(5, 40, "IBM VGA 857"), lines},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir_ / "out.com");
    Put(c.name, c.bytes);
    ASSERT_EQ(U({c.name, "out"}, "CP857").kind, Outcome::Kind::kWrote);
    EXPECT_EQ(Get("out.com"), Expected(c.rows));
    // Standard input, which has no name, tells by what it holds.
    if (c.name != "in.txt") continue;
    fs::remove(dir_ / "out.com");
    ASSERT_EQ(Piped(c.bytes, "CP857").kind, Outcome::Kind::kWrote);
    EXPECT_EQ(Get("out.com"), Expected(c.rows));
  }
}

// Without --charset, a record's font names the charset of the text; a font
// that names none leaves the locale's, and --charset always wins.
TEST_F(UnicodeText, TheRecordsFontNamesTheCharset) {
  // ╔═╗ and Ç in code pages 437, 850 and 857 alike, then 9Eh: ₧, which code
  // page 857 lacks, in 437, × in 850, Ş in 857.
  const std::string bytes = "\xC9\xCD\xBB \x80\x9E\r\n";
  const struct {
    const char* font;
    std::string given;
    std::string row;  // "" for the refusal of ₧
  } cases[] = {
      {"IBM VGA", "", ""},          {"IBM EGA43", "", ""},      {"IBM VGA 437", "", ""},
      {"IBM VGA 857", "", "╔═╗ ÇŞ"}, {"IBM VGA 850", "", "╔═╗ Ç×"}, {"IBM VGA", "CP857", "╔═╗ ÇŞ"},
      {"IBM VGA 857", "CP850", "╔═╗ Ç×"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.font) + " " + c.given);
    for (const bool piped : {false, true}) {
      fs::remove(dir_ / "out.com");
      const std::string file = bytes + SauceOf(1, 1, c.font);
      Put("in.txt", file);
      const Outcome outcome = piped ? Piped(file, c.given) : U({"in.txt", "out"}, c.given);
      if (c.row.empty()) {
        EXPECT_EQ(Says(outcome), std::string("dorvekap: ") + (piped ? "-" : "in.txt") +
                                     ":1:6: U+20A7 (₧) is not in code page 857");
      } else {
        ASSERT_EQ(outcome.kind, Outcome::Kind::kWrote) << Says(outcome);
        EXPECT_EQ(Get("out.com"), Expected({support::InCharset(c.row, "CP857")}));
      }
    }
  }
}

// Art tells what did not fit on the pages as its screen's rows, and that its
// colours are not kept; a character CP857 lacks is refused with its line
// and column in the file, where it would show on the pages.
TEST_F(UnicodeText, ArtSaysWhatItLoses) {
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> warnings;
    std::string refusal;
  } cases[] = {
      {"plain art", "\x1B[2Ja\x1B[93Hb", {"warning: line 93 did not fit on the pages"}, ""},
      {"rows 93 to 120, in colour", "\x1B[1;31ma\x1B[120Hb\x1B[93Hc",
       {"warning: lines 93 to 120 did not fit on the pages",
        "warning: the text's colours are not kept: the pages of a program have none"},
       ""},
      {"a character below the rows", "\x1B[0m\x1B[95Hα", {"warning: line 95 did not fit on the pages"}, ""},
      {"a character on them", "\x1B[0mab\r\ncd\x1B[5Cα", {}, "in.ans:2:7: U+03B1 (α) is not in code page 857"},
      {"bytes that are no character", "\x1B[0m\n\n\x1B[1;4H\xFF", {},
       "in.ans:3:7: byte 0xFF is no character of the text's charset"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir_ / "out.com");
    Put("in.ans", c.text);
    const Outcome outcome = U({"in.ans", "out"});
    if (!c.refusal.empty()) {
      EXPECT_EQ(Says(outcome), "dorvekap: " + c.refusal);
      EXPECT_FALSE(fs::exists(dir_ / "out.com"));
      continue;
    }
    ASSERT_EQ(outcome.kind, Outcome::Kind::kWrote);
    EXPECT_EQ(Warnings(outcome), c.warnings);
  }
}

// /X --sauce in code page 857 writes the pages' own bytes, ☺ and ♥ among
// them, CR LF after each line but a full one; /U of that file, its charset
// named by its record, gives the same program back.
TEST_F(UnicodeText, SauceTextFromAProgramGivesTheProgramBack) {
  std::mt19937 random(857);
  for (int run = 0; run < 50; ++run) {
    std::vector<std::string> rows(92);
    for (std::string& row : rows) {
      const int kind = static_cast<int>(random() % 4);
      row.resize(kind == 0 ? 0 : kind == 1 ? 80 : std::uniform_int_distribution<std::size_t>(0, 80)(random));
      for (char& b : row) {
        do {
          b = static_cast<char>(1 + random() % 255);
        } while (ViewersActOn(b));
      }
    }
    const std::string program = Expected(rows);
    Put("show.com", program);
    Machine();
    ASSERT_EQ(ExtractUnicodeText(pc_->dos(), {"show.com", "art.txt", "CP857", SauceRequest{"t", "", "", "20261224", 9}}),
              Outcome::Wrote("art.txt"));
    const std::string file = Get("art.txt");
    std::string text;
    for (const std::string& row : rows) {
      const std::string_view cut = std::string_view(row).substr(0, row.find_last_not_of(' ') + 1);
      text += std::string(cut) + (cut.size() == 80 ? "" : "\r\n");
    }
    ASSERT_EQ(file.substr(0, file.size() - 129), text);
    ASSERT_EQ(U({"art.txt", "back"}, ""), Outcome::Wrote("back.com"));
    SCOPED_TRACE("run " + std::to_string(run));
    ASSERT_EQ(Get("back.com"), program);
  }
}

// The bytes that viewers act on are refused with where they stand, and
// nothing is written; they end no line, where blanks are cut.
TEST_F(UnicodeText, SauceTextRefusesTheBytesViewersActOn) {
  const struct {
    std::vector<std::string> rows;
    std::string says;
  } cases[] = {
      {{"ab\x1B[0m"}, "page 1, line 1, column 3: byte 0x1B"},
      {{"", "", "\tx"}, "page 1, line 3, column 1: byte 0x09"},
      {std::vector<std::string>(30, "ok\r"), "page 1, line 1, column 3: byte 0x0D"},
      {[] {
         std::vector<std::string> rows(40);
         rows[39] = std::string("x\0y", 3);
         return rows;
       }(),
       "page 2, line 17, column 2: byte 0x00"},
      {{"\x08", "\n", "\x1A"}, "page 1, line 1, column 1: byte 0x08"},
      {{"", "a\n"}, "page 1, line 2, column 2: byte 0x0A"},
      {{"", "", "", "\x1A"}, "page 1, line 4, column 1: byte 0x1A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    fs::remove(dir_ / "art.txt");
    Put("show.com", Expected(c.rows));
    Machine();
    const Outcome outcome =
        ExtractUnicodeText(pc_->dos(), {"show.com", "art.txt", "IBM857", SauceRequest{"t", "", "", "20261224", 9}});
    EXPECT_EQ(Says(outcome), "dorvekap: " + c.says +
                                 " is a control that viewers act on, not a glyph; --format bin keeps every byte");
    EXPECT_EQ(Files(), std::set<std::string>{"show.com"});
  }
  // NUL bytes at the end of a line show as the blanks that are cut.
  Put("show.com", Expected({std::string("ab\0\0", 4)}));
  Machine();
  ASSERT_EQ(ExtractUnicodeText(pc_->dos(), {"show.com", "art.txt", "CP857", SauceRequest{"t", "", "", "20261224", 9}}),
            Outcome::Wrote("art.txt"));
  EXPECT_TRUE(Get("art.txt").starts_with("ab\r\n\r\n"));
}

}  // namespace
}  // namespace comout
