// Start-up through RunProgram: which mode the command line selects, and the
// last screen each kind of outcome leaves.
#include "app/run_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp857.h"
#include "platform/host_text.h"
#include "support/files.h"
#include "support/scripted_pc.h"

namespace app {
namespace {

using shell::Outcome;

enum class Mode { kSummary, kConvert, kFromText, kToText, kSelfCheck, kPreview, kPicture, kWebPage, kInteractive };

// Runs "dorvekap <tail>" in an empty directory and tells the mode by its
// screen: the summary, /C's, /G's, /P's or /H's usage line, /V's not-found
// line, or the title screen's name field.
Mode ModeOf(const std::string& tail) {
  support::TempDir dir;
  support::ScriptedPc pc(dir.path());
  pc.commandTail = tail;
  pc.idlePollLimit = 10;
  try {
    RunProgram(pc);
  } catch (const support::ScriptEnded&) {
  }
  const std::string screen = pc.ScreenText();
  if (pc.ScreenRow(13).starts_with("Komutlar:")) return Mode::kSummary;
  if (screen.find("Komut:  DORVEKAP /C") != std::string::npos) return Mode::kConvert;
  if (screen.find("Komut:  DORVEKAP /U") != std::string::npos) return Mode::kFromText;
  if (screen.find("Komut:  DORVEKAP /X") != std::string::npos) return Mode::kToText;
  if (screen.find("/V komutu") != std::string::npos) return Mode::kSelfCheck;
  if (screen.find("Komut:  DORVEKAP /G") != std::string::npos) return Mode::kPreview;
  if (screen.find("Komut:  DORVEKAP /P") != std::string::npos) return Mode::kPicture;
  if (screen.find("Komut:  DORVEKAP /H") != std::string::npos) return Mode::kWebPage;
  EXPECT_NE(screen.find("DOSYA ADI :"), std::string::npos) << tail;
  return Mode::kInteractive;
}

TEST(Startup, TheWholeFirstArgumentSelectsTheMode) {
  const struct {
    const char* tail;
    Mode mode;
  } cases[] = {
      {" /?", Mode::kSummary},      {" ?", Mode::kSummary},       {"   /?   x", Mode::kSummary},
      {" /C", Mode::kConvert},      {" C", Mode::kConvert},       {" c", Mode::kConvert},
      {"\t/c", Mode::kConvert},     {" /V", Mode::kSelfCheck},    {" V", Mode::kSelfCheck},
      {" v", Mode::kSelfCheck},     {" /v", Mode::kSelfCheck},    {"", Mode::kInteractive},
      {"   ", Mode::kInteractive},  {" /?x", Mode::kInteractive}, {" -/?", Mode::kInteractive},
      {" -C", Mode::kInteractive},  {" /CX", Mode::kInteractive}, {" /V/C", Mode::kInteractive},
      {" y /V", Mode::kInteractive}, {" y /?", Mode::kInteractive}, {" /G", Mode::kPreview},
      {" g", Mode::kPreview},       {" /GC", Mode::kInteractive},
      {" /U", Mode::kFromText},     {" u", Mode::kFromText},      {" /x", Mode::kToText},
      {" X", Mode::kToText},        {" /UX", Mode::kInteractive}, {" -X", Mode::kInteractive},
      {" /P", Mode::kPicture},      {" p", Mode::kPicture},       {" /PG", Mode::kInteractive},
      {" /H", Mode::kWebPage},      {" h", Mode::kWebPage},       {" /HP", Mode::kInteractive},
  };
  for (const auto& c : cases) EXPECT_EQ(ModeOf(c.tail), c.mode) << "\"" << c.tail << "\"";
}

// How each form of failure shows: refusals after an empty line in the
// console's colours, file failures in light grey on black where the console
// stood, the /C write failure below the progress box; each with one beep.
TEST(Startup, FailuresShowTheirMessageLine) {
  const struct {
    const char* what;
    std::string tail;
    int row;  // where the message line is
    std::string line;
    support::Fault fault = support::Fault::kNone;
  } cases[] = {
      {"usage", " /C", 2, std::string("Komut:  DORVEKAP /C Metin_Dosyası[.ext] Com_Adı[.COM]"_cp)},
      {"bad name", " /C LONGNAME1.TXT", 2, std::string("Dosya adı (ASCII) hatalı!"_cp)},
      {"missing input, hexadecimal code", " /C NONE.TXT", 1, std::string("Dosya okunamıyor! (2)"_cp)},
      {"write failure, below the progress box", " /C NOTES.TXT FULL", 17,
       std::string("Dosya yazılamıyor! (8)"_cp), support::Fault::kDiskFull},
      {"/V away from the program", " /V", 2,
       std::string("/V komutu,DORVEKAP programının bulunduğu yerde verilmelidir!"_cp)},
      {"/G usage", " /G", 2, "Komut:  DORVEKAP /G Program.COM"},
      {"/G on a file that is no program", " /G NOTES.TXT", 2,
       std::string("Bu dosya DORVEKAP ile yapılmış bir program değil!"_cp)},
      {"/G takes the name as the shell gave it", " /g notes.txt", 1, std::string("Dosya okunamıyor! ( 2 )"_cp)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    support::TempDir dir;
    ASSERT_TRUE(support::WriteFile(dir / "NOTES.TXT", "bir\r\n"));
    support::ScriptedPc pc(dir.path());
    pc.disk.Inject(c.fault, 100);
    pc.commandTail = c.tail;
    std::istringstream words(c.tail);
    for (std::string word; words >> word;) pc.arguments.push_back(word);
    const Outcome outcome = RunProgram(pc);
    EXPECT_EQ(outcome.kind, Outcome::Kind::kFailed);
    if (c.row > 1) {
      EXPECT_EQ(pc.ScreenRow(c.row - 1).substr(0, 4), "    ") << "a blank row before it";
    }
    EXPECT_EQ(pc.ScreenRow(c.row), c.line + std::string(80 - c.line.size(), ' '));
    EXPECT_EQ(pc.AttrAt(c.row, 1), 0x07);
    EXPECT_EQ(pc.sounds, std::vector<support::Sound>{support::Sound{}});
    EXPECT_FALSE(pc.ScreenRow(13).starts_with("Komutlar:"));
  }
}

TEST(Startup, ASuccessfulConversionEndsWithTheSummary) {
  support::TempDir dir;
  ASSERT_TRUE(support::WriteFile(dir / "notes.txt", "bir\r\n"));
  support::ScriptedPc pc(dir.path());
  pc.commandTail = " /C NOTES.TXT SHOW";
  EXPECT_EQ(RunProgram(pc), Outcome::Summary("SHOW.COM"));
  EXPECT_TRUE(pc.ScreenRow(13).starts_with("Komutlar:"));
  EXPECT_EQ(pc.video.cursor.row + 1, 24);
  EXPECT_EQ(support::ReadFile(dir / "SHOW.COM").size(), 8518u);
  EXPECT_TRUE(pc.sounds.empty());
}

// /U and /X take their paths from the arguments as the shell passed them:
// lower case and blanks kept. Both end with the summary.
TEST(Startup, TextCommandsTakeThePathsAsTheShellPassedThem) {
  support::TempDir dir;
  std::filesystem::create_directory(dir / "my dir");
  ASSERT_TRUE(support::WriteFile(dir / "my dir" / "Bir not.txt", "bir ☺\n"));
  const struct {
    std::vector<std::string> arguments;
    std::string written;
  } cases[] = {
      {{"/u", "my dir/Bir not.txt"}, "my dir/Bir not.COM"},
      {{"x", "my dir/Bir not.COM", "geri dön"}, "geri dön.TXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    support::ScriptedPc pc(dir.path());
    pc.arguments = c.arguments;
    for (const std::string& a : c.arguments) pc.commandTail += " " + platform::LocaleToCp857(a);
    EXPECT_EQ(RunProgram(pc), Outcome::Summary(c.written));
    EXPECT_TRUE(pc.ScreenRow(13).starts_with("Komutlar:"));
  }
  EXPECT_EQ(support::ReadFile(dir / "geri dön.TXT"), "bir ☺\n" + std::string(91, '\n'));
}

}  // namespace
}  // namespace app
