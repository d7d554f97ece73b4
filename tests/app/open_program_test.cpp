// A generated program given as the only argument opens in the editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/run_program.h"
#include "comout/com_image.h"
#include "shell/credit.h"
#include "support/files.h"
#include "support/scripted_host.h"
#include "support/scripted_pc.h"

namespace app {
namespace {

using shell::Outcome;

const std::string kUp = pc::ExtendedKey(pc::scan::kUp);

// A program with a line on page 1 and one on page 4.
std::string AProgram() {
  comout::PageSet pages;
  comout::WorkPage work;
  pages.Page(1).Line(1) = "Merhaba dnya";
  pages.Page(3).Line(12) = std::string(80, '\xDB');  // a whole row of blocks
  work.Line(23) = "son satir";
  return std::string(comout::Bytes(comout::BuildComImage(pages, work, shell::BuildCreditText())));
}

struct Opened {
  support::TempDir dir;
  support::ScriptedPc pc{dir.path()};
  support::ScriptedHost host{pc};

  explicit Opened(const std::string& path) {
    std::filesystem::create_directories((dir / path).parent_path());
    EXPECT_TRUE(support::WriteFile(dir / path, AProgram()));
    host.arguments = {path};
    pc.commandTail = " " + path;
    pc.idlePollLimit = 10;
  }
  Outcome Run() { return RunProgram(pc, host); }
  std::string Field() const { return pc.ScreenRow(21).substr(18, 8); }
};

// The pages come in and the name is offered: a typo on page 1 mended, the
// program is written back over itself in the directory it came from, with
// every other line as it was.
TEST(OpenProgram, ItsPagesAndNameComeInAndItIsWrittenBackWhereItCameFrom) {
  Opened o("my dir/Show.com");
  // The name as it is, the ü typed over the missing letter, then to line 23
  // of page 4 and the save question.
  o.pc.Press("\r");
  for (int i = 0; i < 9; ++i) o.pc.Press(pc::ExtendedKey(pc::scan::kRight));
  o.pc.Press(pc::ExtendedKey(pc::scan::kIns));
  o.pc.Type("\x81");
  o.pc.Press(kUp);
  o.pc.Press("\r");
  o.pc.Press("\r");
  EXPECT_EQ(o.Run(), Outcome::Summary("my dir/Show.COM"));

  std::string expected = AProgram();
  const std::size_t line1 = comout::PageOffset(1) + 80;
  expected.replace(line1, 13, "Merhaba d\x81nya");
  EXPECT_EQ(support::ReadFile(o.dir / "my dir/Show.com"), expected);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(o.dir / "my dir"), {}), 1);
}

TEST(OpenProgram, ThePromptOffersTheNameAndTheEditorShowsPageOne) {
  Opened o("SHOW.COM");
  o.pc.Press("\r");
  EXPECT_THROW(o.Run(), support::ScriptEnded);
  EXPECT_EQ(o.pc.ScreenRow(2).substr(1, 12), "Merhaba dnya");
}

// A name the prompt cannot take is not offered; the pages still come in and
// a new name writes them beside the program.
TEST(OpenProgram, ANameThePromptCannotTakeIsNotOffered) {
  Opened o("sub/longer name.com");
  EXPECT_THROW(o.Run(), support::ScriptEnded);
  EXPECT_EQ(o.Field(), "        ");

  Opened again("sub/longer name.com");
  again.pc.Type("NEW");
  again.pc.Press("\r");
  again.pc.Press(kUp);
  again.pc.Press("\r");
  again.pc.Press("\r");
  EXPECT_EQ(again.Run(), Outcome::Summary("sub/NEW.COM"));
  EXPECT_EQ(support::ReadFile(again.dir / "sub/NEW.COM"), AProgram());
}

// The pages kept of a run that ended unsaved open with the name of the
// program they were kept for, and are written as that program.
TEST(OpenProgram, KeptPagesOpenAsTheProgramTheyWereKeptFor) {
  Opened o("sub/SHOW.save.1.COM");
  o.pc.Press("\r");
  o.pc.Press(kUp);
  o.pc.Press("\r");
  o.pc.Press("\r");
  EXPECT_EQ(o.Run(), Outcome::Summary("sub/SHOW.COM"));
  EXPECT_EQ(support::ReadFile(o.dir / "sub/SHOW.COM"), AProgram());
  EXPECT_EQ(support::ReadFile(o.dir / "sub/SHOW.save.1.COM"), AProgram());
}

// An argument that does not name a program starts the editor empty, as
// before. (One that names a program that is none is refused: see
// linux_commands_test.cpp.)
TEST(OpenProgram, AnythingElseStartsTheEditorEmpty) {
  support::TempDir dir;
  ASSERT_TRUE(support::WriteFile(dir / "notes.txt", "not a program"));
  for (const char* arg : {"notes.txt", "missing.exe"}) {
    SCOPED_TRACE(arg);
    support::ScriptedPc pc(dir.path());
    support::ScriptedHost host(pc);
    host.arguments = {arg};
    pc.commandTail = std::string(" ") + arg;
    pc.idlePollLimit = 10;
    pc.Type("X\r");
    EXPECT_THROW(RunProgram(pc, host), support::ScriptEnded);
    EXPECT_EQ(pc.ScreenRow(2).substr(1, 20), std::string(20, ' '));
    EXPECT_NE(pc.ScreenRow(1).find("1. SAYFA"), std::string::npos);
  }
}

}  // namespace
}  // namespace app
