// The /C conversion end to end on the scripted machine.
#include "comout/convert.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "comout/com_image.h"
#include "comout/rows_program.h"
#include "pc/cp857.h"
#include "shell/credit.h"
#include "support/files.h"
#include "support/scripted_pc.h"

namespace comout {
namespace {

namespace fs = std::filesystem;

using shell::MessageForm;
using shell::Outcome;

class Convert : public ::testing::Test {
 protected:
  // Runs "dorvekap <tail>" as far as the conversion goes, on a disk that
  // meets `fault` after `after` calls or bytes.
  void Run(std::string_view tail, support::Fault fault = support::Fault::kNone, long after = 0) {
    pc_.emplace(dir_.path());
    pc_->disk.Inject(fault, after);
    shell::Console console(*pc_);
    const shell::ArgList args = shell::SplitCommandLine(shell::CommandTail(tail), 3);
    outcome_ = ConvertTextFile(console, pc_->dos(), args, credit_);
  }

  void Put(const std::string& name, std::string_view bytes) { ASSERT_TRUE(support::WriteFile(dir_ / name, bytes)); }
  std::string Get(const std::string& name) const { return support::ReadFile(dir_ / name); }
  std::set<std::string> Files() const { return support::NamesIn(dir_.path()); }
  bool Wrote(const std::string& name) const { return outcome_ == Outcome::Summary(name); }

  // The program the image builder makes from the same rows.
  std::string Expected(const std::vector<std::string>& rows) const { return testing::ProgramOfRows(rows, credit_); }

  support::TempDir dir_;
  std::string credit_ = shell::BuildCreditText();
  std::optional<support::ScriptedPc> pc_;
  Outcome outcome_;
};

std::vector<std::string> NumberedLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("Satir " + std::to_string(i) + " \x87\x9F");
  return lines;
}

std::string AsText(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

TEST_F(Convert, PlacesUpTo92LinesOnFourPages) {
  for (const int count : {0, 1, 22, 23, 24, 46, 69, 91, 92, 93, 100}) {
    const auto lines = NumberedLines(count);
    Put("NOTES.TXT", AsText(lines));
    Run("/C NOTES.TXT");
    const std::string program = Get("NOTES.COM");
    EXPECT_EQ(program.size(), 8518u) << count;
    EXPECT_EQ(program, Expected(lines)) << count;
    EXPECT_TRUE(Wrote("NOTES.COM")) << count;
    EXPECT_TRUE(pc_->sounds.empty()) << count;
  }
}

TEST_F(Convert, LineNLandsOnItsPageAndRow) {
  const auto lines = NumberedLines(92);
  Put("NOTES.TXT", AsText(lines));
  Run("/C NOTES.TXT");
  const std::string program = Get("NOTES.COM");
  for (const int n : {1, 23, 24, 47, 70, 92}) {
    const std::size_t offset = PageOffset((n - 1) / 23 + 1) + static_cast<std::size_t>((n - 1) % 23 + 1) * 80;
    EXPECT_EQ(program.substr(offset, lines[n - 1].size()), lines[n - 1]) << n;
  }
}

TEST_F(Convert, LongLinesContinueOnTheFollowingRows) {
  const std::string a80(80, 'a');
  const std::string b(255, 'b');
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> rows;
  } cases[] = {
      {"exactly 80", a80 + "\r\nX\r\n", {a80, "X"}},
      {"81", a80 + "c\r\nX\r\n", {a80, "c", "X"}},
      {"exactly 255: no extra empty row", b + "\r\nX\r\n",
       {b.substr(0, 80), b.substr(0, 80), b.substr(0, 80), b.substr(0, 15), "X"}},
      {"300 without a line end", std::string(300, 'd'),
       {std::string(80, 'd'), std::string(80, 'd'), std::string(80, 'd'), std::string(60, 'd')}},
      {"256 across two reads", std::string(256, 'e') + "\r\n",
       {std::string(80, 'e'), std::string(80, 'e'), std::string(80, 'e'), std::string(16, 'e')}},
      {"an empty line is a blank row", "A\r\n\r\nB\r\n", {"A", "", "B"}},
  };
  for (const auto& c : cases) {
    Put("LONG.TXT", c.text);
    Run("/C LONG.TXT");
    EXPECT_EQ(Get("LONG.COM"), Expected(c.rows)) << c.what;
  }
}

TEST_F(Convert, ALongLineCrossesThePageAndRowsStopAt92) {
  std::vector<std::string> lines = NumberedLines(22);
  lines.push_back(std::string(200, 'w'));  // rows 23 to 25: page 1 ends after its first row
  for (int i = 0; i < 70; ++i) lines.push_back(std::string(240, static_cast<char>('A' + i % 26)));
  Put("BIG.TXT", AsText(lines));
  Run("/C BIG.TXT");
  std::vector<std::string> rows = NumberedLines(22);
  rows.insert(rows.end(), {std::string(80, 'w'), std::string(80, 'w'), std::string(40, 'w')});
  for (int i = 0; rows.size() < 92; ++i) {
    for (int k = 0; k < 3; ++k) rows.push_back(std::string(80, static_cast<char>('A' + i % 26)));
  }
  rows.resize(92);
  const std::string program = Get("BIG.COM");
  EXPECT_EQ(program.size(), 8518u);
  EXPECT_EQ(program, Expected(rows));
  EXPECT_EQ(program.substr(PageOffset(2) + 80, 80), std::string(80, 'w'));
  EXPECT_EQ(program.substr(PageOffset(2) + 24 * 80, 80), std::string(80, ' '));
}

TEST_F(Convert, ControlBytesArePlacedAsTheyAre) {
  Put("CTL.TXT", "a\tb\fc\x1A" "d\r\nlast\r\n\x1A");
  Run("/C CTL.TXT");
  EXPECT_EQ(Get("CTL.COM"), Expected({"a\tb\fc\x1A" "d", "last", "\x1A"}));
}

TEST_F(Convert, OutputNames) {
  EXPECT_EQ(DeriveOutputName("NOTES.TXT", ""), "NOTES.COM");
  EXPECT_EQ(DeriveOutputName("NOTES", ""), "NOTES.COM");
  EXPECT_EQ(DeriveOutputName("NOTES.TXT", "SHOW"), "SHOW.COM");
  EXPECT_EQ(DeriveOutputName("NOTES.TXT", "SHOW.EXE"), "SHOW.EXE");
  EXPECT_EQ(DeriveOutputName("A.B.C", ""), "A.COM");
  EXPECT_EQ(DeriveOutputName("SUB\\N.TXT", ""), "SUB\\N.COM");
  // The extension's dot is the first dot of the last component.
  EXPECT_EQ(DeriveOutputName("NOTES.TXT", ".\\KEEP"), ".\\KEEP.COM");
  EXPECT_EQ(DeriveOutputName("..\\NOTES.TXT", ""), "..\\NOTES.COM");
  EXPECT_EQ(DeriveOutputName("../N.TXT", "../S"), "../S.COM");
  EXPECT_EQ(DeriveOutputName("V1.2\\N", ""), "V1.2\\N.COM");

  const struct {
    const char* diskName;
    const char* tail;
    const char* written;
  } cases[] = {
      {"NOTES.TXT", "/C NOTES.TXT", "NOTES.COM"},
      {"notes.txt", "/C NOTES.TXT", "NOTES.COM"},
      {"NOTES", "/C NOTES", "NOTES.COM"},
      {"notes.txt", "c notes.txt show", "SHOW.COM"},
      {"NOTES.TXT", "/C NOTES.TXT SHOW.EXE", "SHOW.EXE"},
      {"NOTES.TXT", "/C NOTES.TXT 12345678.", "12345678."},
  };
  for (const auto& c : cases) {
    for (const std::string& name : Files()) fs::remove(dir_ / name);
    Put(c.diskName, "Merhaba\r\n");
    Run(c.tail);
    EXPECT_EQ(Files(), (std::set<std::string>{c.diskName, c.written})) << c.tail;
    EXPECT_EQ(Get(c.written).size(), 8518u) << c.tail;
    EXPECT_TRUE(Wrote(c.written)) << c.tail;
  }
}

// A dot in a folder of the name marks no extension: ".\\KEEP" writes
// KEEP.COM beside the file KEEP, and "..\\NOTES.TXT" from a folder reads the
// text of the folder above and writes its program there.
TEST_F(Convert, TheDotOfAFolderIsNoExtension) {
  fs::create_directory(dir_ / "sub");
  Put("NOTES.TXT", "bir\r\n");
  Put("KEEP", "the user's file");
  Run("/C NOTES.TXT .\\KEEP");
  EXPECT_TRUE(Wrote(".\\KEEP.COM"));
  EXPECT_EQ(Get("KEEP.COM"), Expected({"bir"}));
  EXPECT_EQ(Get("KEEP"), "the user's file");

  support::ScriptedPc pc(dir_ / "sub");
  shell::Console console(pc);
  EXPECT_EQ(ConvertTextFile(console, pc.dos(), shell::SplitCommandLine("/C ..\\NOTES.TXT", 3), credit_),
            Outcome::Summary("..\\NOTES.COM"));
  EXPECT_EQ(Get("NOTES.COM"), Expected({"bir"}));
  EXPECT_TRUE(fs::is_empty(dir_ / "sub"));
}

TEST_F(Convert, AnExistingOutputIsReplaced) {
  Put("NOTES.TXT", "new\r\n");
  Put("show.com", std::string(9000, 'x'));
  Run("/C NOTES.TXT SHOW");
  EXPECT_EQ(Files(), (std::set<std::string>{"NOTES.TXT", "show.com"}));
  EXPECT_EQ(Get("show.com"), Expected({"new"}));
}

TEST_F(Convert, RefusedNamesWriteNothing) {
  Put("NOTES.TXT", "keep me\r\n");
  Put("SHOW.COM", "old program");
  fs::create_symlink(dir_ / "NOTES.TXT", dir_ / "LINK.COM");
  const std::string usage("Komut:  DORVEKAP /C Metin_Dosyası[.ext] Com_Adı[.COM]"_cp);
  const std::string ascii("Dosya adı (ASCII) hatalı!"_cp);
  const std::string com("Dosya adı (COM) hatalı!"_cp);
  using namespace std::string_view_literals;
  const struct {
    std::string_view tail;
    std::string message;
  } cases[] = {
      {"/C", usage},
      {"/C LONGNAME1.TXT", ascii},
      {"/C LONGNAME1", ascii},
      {"/C SUB\\NOTES.TXT", ascii},  // the directory counts towards the eight
      {"/C A.TXT LONGNAME1", com},
      {"/C A.TXT LONGNAME1.COM", com},
      // The input would be emptied by creating the output.
      {"/C SHOW.COM", com},
      {"/C NOTES.TXT notes.txt", com},
      {"/C NOTES.TXT LINK.COM", com},
      {"/C NOTES.TXT .\\NOTES.TXT", com},
      // A character the command line could not give in CP857 marks a name
      // as bad instead of dropping out of it.
      {"/C NOTES.TXT SH\0OW"sv, com},
      {"/C NO\0TES.TXT"sv, ascii},
  };
  for (const auto& c : cases) {
    Run(c.tail);
    EXPECT_EQ(outcome_, Outcome::Failed({MessageForm::kRefusal, c.message, 0})) << c.tail;
    EXPECT_EQ(Files(), (std::set<std::string>{"NOTES.TXT", "SHOW.COM", "LINK.COM"})) << c.tail;
    EXPECT_EQ(Get("NOTES.TXT"), "keep me\r\n");
    EXPECT_EQ(Get("SHOW.COM"), "old program");
  }
}

TEST_F(Convert, OpenFailuresShowTheCodeInHex) {
  Put("NOTES.TXT", "x\r\n");
  fs::create_directory(dir_ / "DIR.COM");
  fs::create_directory(dir_ / "SUB");
  const std::string cannotRead("Dosya okunamıyor! ("_cp);
  const std::string cannotOpen("Dosya açılamıyor! ("_cp);
  const struct {
    const char* tail;
    std::string message;
    int code;
  } cases[] = {
      {"/C MISSING.TXT", cannotRead, 2},
      {"/C NODIR\\A.TXT", cannotRead, 3},
      {"/C SUB", cannotRead, 5},
      {"/C NOTES.TXT DIR", cannotOpen, 5},
      {"/C NOTES.TXT NODIR\\X", cannotOpen, 3},
  };
  for (const auto& c : cases) {
    Run(c.tail);
    EXPECT_EQ(outcome_, Outcome::Failed({MessageForm::kHexCode, c.message, c.code})) << c.tail;
    EXPECT_EQ(pc_->video.cursor.row, 0) << c.tail << ": nothing was shown before the message";
    EXPECT_EQ(Files(), (std::set<std::string>{"NOTES.TXT", "DIR.COM", "SUB"})) << c.tail;
  }
}

// Device faults on the way, as the user reads them: a device error n is
// 19 + n in hexadecimal (a drive not ready is 15, a write-protected disk 13).
// The program the output would have replaced and the input stay as they
// were, and a failure met after the progress box was drawn is reported
// below it.
TEST_F(Convert, DeviceFaultsLoseNothing) {
  using support::Fault;
  std::string text;
  for (int i = 0; i < 60; ++i) text += "Satır " + std::to_string(i) + "\r\n";  // more than one 512-byte buffer
  const std::string cannotRead("Dosya okunamıyor! ("_cp);
  const std::string cannotOpen("Dosya açılamıyor! ("_cp);
  const std::string cannotWrite("Dosya yazılamıyor! ("_cp);
  const struct {
    const char* what;
    Fault fault;
    long after;
    std::string message;
    int code;
    bool afterProgress;
  } cases[] = {
      {"input drive not ready", Fault::kNotReady, 0, cannotRead, 0x15, false},
      {"output drive not ready", Fault::kNotReady, 1, cannotOpen, 0x15, false},
      {"output write-protected", Fault::kWriteProtected, 0, cannotOpen, 0x13, false},
      {"read fault part-way", Fault::kReadFault, 1, cannotRead, 0x1E, true},
      {"write-protected at the first write", Fault::kWriteProtected, 1, cannotWrite, 0x13, true},
      {"a short write", Fault::kShortWrite, 3, cannotWrite, 8, true},
      {"a full disk", Fault::kDiskFull, 1000, cannotWrite, 8, true},
      {"a disk full at once", Fault::kDiskFull, 0, cannotWrite, 8, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Put("NOTES.TXT", text);
    Put("SHOW.COM", "the old program");
    Run("/C NOTES.TXT SHOW", c.fault, c.after);
    EXPECT_EQ(outcome_, Outcome::Failed({MessageForm::kHexCode, c.message, c.code}));
    EXPECT_EQ(Files(), (std::set<std::string>{"NOTES.TXT", "SHOW.COM"}));
    EXPECT_EQ(Get("NOTES.TXT"), text);
    EXPECT_EQ(Get("SHOW.COM"), "the old program");
    EXPECT_EQ(pc_->video.cursor.row + 1, c.afterProgress ? 17 : 1);
    EXPECT_EQ(pc_->video.cursor.col + 1, 1);
  }
}

// An input or output that is no regular file is refused at once with 5:
// no waiting for a FIFO's writer, no endless bytes from a device, nothing
// written into a FIFO.
TEST_F(Convert, SpecialFilesAreRefused) {
  Put("NOTES.TXT", "x\r\n");
  ASSERT_EQ(::mkfifo((dir_ / "PIPE.TXT").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo((dir_ / "PIPE.COM").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir_ / "ZERO.TXT");
  const struct {
    const char* tail;
    std::string message;
  } cases[] = {
      {"/C PIPE.TXT OUT", std::string("Dosya okunamıyor! ("_cp)},
      {"/C ZERO.TXT OUT", std::string("Dosya okunamıyor! ("_cp)},
      {"/C NOTES.TXT PIPE", std::string("Dosya açılamıyor! ("_cp)},
  };
  for (const auto& c : cases) {
    Run(c.tail);
    EXPECT_EQ(outcome_, Outcome::Failed({MessageForm::kHexCode, c.message, 5})) << c.tail;
    EXPECT_FALSE(fs::exists(dir_ / "OUT.COM")) << c.tail;
  }
  EXPECT_TRUE(fs::is_fifo(dir_ / "PIPE.COM"));
}

// A symbolic link given as the output is written through: the link stays,
// and the file it leads to, in a folder of its own, holds the program with
// nothing left beside it; a link that leads nowhere gets its file made.
TEST_F(Convert, AnOutputLinkIsFollowed) {
  Put("NOTES.TXT", "x\r\n");
  fs::create_directory(dir_ / "real");
  Put("real/KEEP.DAT", "old");
  fs::create_symlink("real/KEEP.DAT", dir_ / "SHOW.COM");
  fs::create_symlink("real/NEW.DAT", dir_ / "NEW.COM");
  for (const char* output : {"SHOW", "NEW"}) {
    SCOPED_TRACE(output);
    Run(std::string("/C NOTES.TXT ") + output);
    EXPECT_TRUE(Wrote(std::string(output) + ".COM"));
  }
  EXPECT_EQ(fs::read_symlink(dir_ / "SHOW.COM"), "real/KEEP.DAT");
  EXPECT_EQ(fs::read_symlink(dir_ / "NEW.COM"), "real/NEW.DAT");
  EXPECT_EQ(Get("real/KEEP.DAT"), Expected({"x"}));
  EXPECT_EQ(Get("real/NEW.DAT"), Expected({"x"}));
  EXPECT_EQ(support::NamesIn(dir_ / "real"), (std::set<std::string>{"KEEP.DAT", "NEW.DAT"}));
}

}  // namespace
}  // namespace comout
