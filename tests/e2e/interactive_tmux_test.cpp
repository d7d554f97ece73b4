// The interactive mode of the real binary in a real terminal emulator (tmux
// at 80 x 25): keys sent, screens captured, files compared.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/tmux_session.h"
#include "pc/cp857.h"
#include "support/binary_run.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own, made before the session starts in it and removed
// after the session ends.
struct Folder {
  support::TempDir folder;
};

// The binary started with no arguments in a directory of its own, in a tmux
// session of its own.
class Session : private Folder, public e2e::TmuxSession {
 public:
  explicit Session(int cols = 80, int rows = 25) : TmuxSession(folder.path(), {DORVEKAP_BINARY}, cols, rows) {}

  const fs::path& dir() const { return folder.path(); }
};

TEST(InteractiveTmux, TypedPagesSaveTheSameProgramAsTheConversion) {
  Session s;
  ASSERT_TRUE(s.WaitFor("DOSYA ADI :"));
  EXPECT_NE(s.Capture().find("Yardım için"), std::string::npos);
  s.Text("SHOW");
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitFor("1. SAYFA"));
  s.Text("Merhaba dünya, şu an 1. sayfa");
  s.Keys("Down");
  s.Text("İkinci satır");
  for (int i = 0; i < 22; ++i) s.Keys("Enter");  // line 2 to line 1 of page 2
  ASSERT_TRUE(s.WaitFor("2. SAYFA"));
  s.Text("Sayfa iki: ğüşiöç ĞÜŞİÖÇ");
  for (int i = 0; i < 24; ++i) s.Keys("Up");  // to line 23 of page 4
  ASSERT_TRUE(s.WaitFor("4. SAYFA"));
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitFor("YAZILSIN MI"));
  EXPECT_NE(s.Capture().find("EVET"), std::string::npos);
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitForExit(0));
  EXPECT_NE(s.Capture().find("Komutlar:"), std::string::npos);

  std::string text = std::string("Merhaba dünya, şu an 1. sayfa"_cp) + "\r\n" +
                     std::string("İkinci satır"_cp) + "\r\n";
  for (int i = 3; i <= 23; ++i) text += "\r\n";
  text += std::string("Sayfa iki: ğüşiöç ĞÜŞİÖÇ"_cp) + "\r\n";
  ASSERT_TRUE(support::WriteFile(s.dir() / "DOC.TXT", text));
  EXPECT_EQ(support::RunBinary({.args = {"/C", "DOC.TXT", "CONV"}, .dir = s.dir()}).status, 0);
  const std::string written = support::ReadFile(s.dir() / "SHOW.COM");
  EXPECT_EQ(written.size(), 8518u);
  EXPECT_TRUE(written == support::ReadFile(s.dir() / "CONV.COM"));
}

// Alt and digits, which a terminal sends as Esc and each digit, type the
// box drawings and blocks of code page 857; Alt+U takes back a line's
// typing and Alt+E brings it back; the program written holds what they left.
TEST(InteractiveTmux, AltCodesAndUndoAndRedoReachTheWrittenProgram) {
  Session s;
  ASSERT_TRUE(s.WaitFor("DOSYA ADI :"));
  s.Text("ALT");
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitFor("1. SAYFA"));
  for (const char* key : {"M-1", "M-9", "M-6"}) s.Keys(key);
  s.Text("a");
  for (const char* key : {"M-2", "M-1", "M-9"}) s.Keys(key);
  s.Text("b");
  ASSERT_TRUE(s.WaitFor("─a█b"));
  s.Keys("Down");
  s.Text("geri gelir");
  s.Keys("M-u");
  s.Keys("M-e");
  s.Keys("Down");
  s.Text("gider");
  ASSERT_TRUE(s.WaitFor("gider"));
  s.Keys("M-u");
  s.Keys("Up");  // from line 3 to line 23 of page 4
  s.Keys("Up");
  s.Keys("Up");
  ASSERT_TRUE(s.WaitFor("4. SAYFA"));
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitFor("YAZILSIN MI"));
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitForExit(0));
  const std::string written = support::ReadFile(s.dir() / "ALT.COM");
  ASSERT_EQ(written.size(), 8518u);
  const std::size_t line1 = 518 + 80;  // page 1, line 1
  EXPECT_EQ(written.substr(line1, 5), "\xC4" "a\xDB" "b ");
  EXPECT_EQ(written.substr(line1 + 80, 11), "geri gelir ");
  EXPECT_EQ(written.substr(line1 + 160, 80), std::string(80, ' '));
}

TEST(InteractiveTmux, EscAndEvetLeaveThroughTheSummaryWritingNothing) {
  Session s;
  ASSERT_TRUE(s.WaitFor("DOSYA ADI :"));
  s.Text("AB");
  s.Keys("Escape");
  ASSERT_TRUE(s.WaitFor("DOS'a"));
  EXPECT_NE(s.Capture().find("HAYIR"), std::string::npos);
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitForExit(0));
  const std::string screen = s.Capture();
  EXPECT_NE(screen.find("Komutlar:"), std::string::npos);
  EXPECT_EQ(screen.find("DOSYA ADI"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(s.dir()));
}

// Started in a smaller terminal the program names both sizes and waits: a
// resize brings the title screen, Esc ends the run with status 2 and leaves
// the message with the cursor below it.
TEST(InteractiveTmux, SmallTerminalWaitsForRoomOrEsc) {
  {
    Session s(60, 20);
    ASSERT_TRUE(s.WaitFor("60 x 20"));
    EXPECT_NE(s.Capture().find("80 x 25"), std::string::npos);
    s.Resize(80, 25);
    ASSERT_TRUE(s.WaitFor("DOSYA ADI :"));
    EXPECT_NE(s.Capture().find("Yardım için"), std::string::npos);
  }
  Session s(70, 25);
  ASSERT_TRUE(s.WaitFor("70 x 25"));
  s.Keys("Escape");
  ASSERT_TRUE(s.WaitForExit(2)) << "the interactive mode could not run here";
  const std::string screen = s.Capture();
  EXPECT_EQ(screen.rfind("This program needs a window of 80 x 25 characters.\nThe window is 70 x 25 now.", 0), 0u)
      << screen;
  EXPECT_EQ(s.Display("#{cursor_x},#{cursor_y}"), "0,2");
  EXPECT_EQ(screen.find("DOSYA ADI"), std::string::npos);
}

// Shrunk below 80 x 25 the editor gives way to a message naming both sizes;
// keys typed meanwhile, blind, go nowhere, and the full size brings the page
// back as it was.
TEST(InteractiveTmux, ResizeRedrawsTheEditorAndKeepsWhatWasTyped) {
  Session s;
  ASSERT_TRUE(s.WaitFor("DOSYA ADI :"));
  s.Text("AB");
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitFor("1. SAYFA"));
  s.Text("once");
  ASSERT_TRUE(s.WaitFor("once"));
  s.Resize(60, 20);
  ASSERT_TRUE(s.WaitFor("60 x 20"));
  EXPECT_NE(s.Capture().find("80 x 25"), std::string::npos);
  s.Text(" sonra");
  s.Resize(80, 25);
  ASSERT_TRUE(s.WaitFor("1. SAYFA"));
  const std::string screen = s.Capture();
  EXPECT_NE(screen.find("once"), std::string::npos);
  EXPECT_EQ(screen.find("sonra"), std::string::npos);
  EXPECT_EQ(screen.find("60 x 20"), std::string::npos);
  s.Keys("Up");
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitFor("YAZILSIN MI"));
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitForExit(0));
  const std::string file = support::ReadFile(s.dir() / "AB.COM");
  ASSERT_EQ(file.size(), 8518u);
  EXPECT_EQ(file.substr(518 + 80, 11), "once       ");
}

}  // namespace
