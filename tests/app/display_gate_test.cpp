/*
 * Runs the whole program on a scripted PC and host to check what stops it before the title screen:
 * an adapter older than VGA, video mode 7, or a terminal that is missing or cannot place the
 * cursor. A test sets up the machine, calls RunInteractiveMode and then reads back the screen,
 * sounds, restart count or unread keys. A false result is how a test sees that the program got
 * past the gate, since it was still running when the script ended.
 */
#include <gtest/gtest.h>

#include "app/run_program.h"
#include "host/host_text.h"
#include "pc/cp857.h"
#include "support/scripted_host.h"
#include "support/scripted_pc.h"

namespace app {
namespace {

using shell::Outcome;

// Runs the program with no arguments on the host (or one of its own);
// true when it ended by itself, with its outcome in `outcome`.
bool RunInteractiveMode(support::ScriptedPc& pc, Outcome* outcome = nullptr, support::ScriptedHost* on = nullptr) {
  pc.idlePollLimit = 10;
  support::ScriptedHost own(pc);
  try {
    const Outcome ended = RunProgram(pc, on != nullptr ? *on : own);
    if (outcome != nullptr) *outcome = ended;
    return true;
  } catch (const support::ScriptEnded&) {
    // The outcome stays unwritten on this path, so it means something only after a true result.
    return false;
  }
}

bool TitleScreenShown(const support::ScriptedPc& pc) {
  return pc.ScreenRow(21).find("DOSYA ADI :") != std::string::npos;
}

// The width is counted in bytes, so text with Turkish letters must come in through _cp, one byte
// per column; plain UTF-8 would pad too short. Text longer than a row would be cut.
std::string Padded(std::string_view text) {
  std::string row(text);
  row.resize(pc::kScreenCols, ' ');
  return row;
}

TEST(DisplayGate, AdaptersOlderThanVgaGetTheHardwareErrorScreen) {
  const struct {
    const char* what;
    std::uint8_t displayCode;  // 0 with hasDisplayCombination false
    bool hasEga;
    std::uint16_t crtPort;
    bool hercules;
    std::string_view adapterLine;
  } cases[] = {
      {"MCGA, colour", 0x0A, false, 0x3D4, false, "Video kartınız uyumsuz! ===> MCGA Color"_cp},
      {"EGA, monochrome", 0x05, true, 0x3B4, false, "Video kartınız uyumsuz! ===> EGA Monochrome"_cp},
      {"CGA", 0x02, false, 0x3D4, false, "Video kartınız uyumsuz! ===> CGA Color"_cp},
      {"Hercules", 0, false, 0x3B4, true, "Video kartınız uyumsuz! ===> Hercules Monochrome"_cp},
      {"MDA", 0, false, 0x3B4, false, "Video kartınız uyumsuz! ===> MDA Monochrome"_cp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    support::ScriptedPc pc;
    // Code 0 in the table stands for a BIOS without the display combination call, so the adapter
    // has to be told from the other fields. The Hercules and MDA rows differ in nothing but the
    // hercules flag.
    pc.videoBios.hasDisplayCombination = c.displayCode != 0;
    pc.videoBios.displayCode = c.displayCode;
    pc.videoBios.hasEga = c.hasEga;
    pc.videoBios.egaMono = 1;
    pc.bios.crtPort = c.crtPort;
    pc.hercules = c.hercules;
    // This key must still be unread at the end: the error screen does not wait for a key before
    // the program ends.
    pc.Type("x");
    Outcome outcome;
    EXPECT_TRUE(RunInteractiveMode(pc, &outcome));
    EXPECT_EQ(outcome.kind, Outcome::Kind::kCannotRun);
    EXPECT_EQ(pc.ScreenRow(1), Padded("DONANIM HATASI!"));
    EXPECT_EQ(pc.AttrAt(1, 1), 0x87);  // blinking light grey on black
    EXPECT_EQ(pc.ScreenRow(2), Padded(""));
    EXPECT_EQ(pc.ScreenRow(3), Padded(c.adapterLine));
    EXPECT_EQ(pc.AttrAt(3, 1), 0x07);
    EXPECT_EQ(pc.ScreenRow(4), Padded(""));
    EXPECT_EQ(pc.ScreenRow(5), Padded("Bu program VGA yada daha üst video kartlarında çalışır!"_cp));
    EXPECT_EQ(pc.ScreenRow(6), Padded(""));
    EXPECT_EQ(pc.sounds, std::vector<support::Sound>{support::Sound{}});
    EXPECT_EQ(pc.keysLeft(), 1u);
  }
}

TEST(DisplayGate, MonochromeVgaPassesAndTheCommandLineModesNeedNoVga) {
  support::ScriptedPc vga;
  vga.videoBios.displayCode = 0x07;
  EXPECT_FALSE(RunInteractiveMode(vga));
  EXPECT_TRUE(TitleScreenShown(vga));

  support::ScriptedPc cga;
  // The same code is refused in the test above, so only the command tail can explain why the help
  // appears here.
  cga.videoBios.displayCode = 0x02;
  cga.commandTail = " /?";
  EXPECT_TRUE(RunInteractiveMode(cga));
  // rfind with position 0 matches only at the start of the row, which makes this a prefix test
  // that ignores the rest of the row.
  EXPECT_EQ(cga.ScreenRow(13).rfind("Komutlar:", 0), 0u);
}

// After the mode change this run ends and leaves the title screen to the restarted one, hence a
// true result with no title and no sound. Mode 3 is the counterpart: no restart, and the title
// comes up directly.
TEST(DisplayGate, Mode7SwitchesToMode2AndRestartsThisProgram) {
  support::ScriptedPc pc;
  pc.bios.videoMode = 7;
  EXPECT_TRUE(RunInteractiveMode(pc));
  EXPECT_EQ(pc.bios.videoMode, 2);
  EXPECT_EQ(pc.runSelfCalls, 1);
  EXPECT_FALSE(TitleScreenShown(pc));
  EXPECT_TRUE(pc.sounds.empty());

  support::ScriptedPc colour;
  colour.bios.videoMode = 3;
  EXPECT_FALSE(RunInteractiveMode(colour));
  EXPECT_EQ(colour.runSelfCalls, 0);
  EXPECT_TRUE(TitleScreenShown(colour));
}

class FailingRestartPc : public support::ScriptedPc {
 public:
  // Replaces the base method, so it has to count the call itself for the runSelfCalls check to
  // hold.
  bool RunSelf() override {
    ++runSelfCalls;
    return false;
  }
};

TEST(DisplayGate, FailedRestartSaysSoAndEnds) {
  FailingRestartPc pc;
  pc.bios.videoMode = 7;
  EXPECT_TRUE(RunInteractiveMode(pc));
  EXPECT_EQ(pc.runSelfCalls, 1);
  EXPECT_EQ(pc.ScreenRow(1), Padded("Program yeniden başlatılamadı!"_cp));
  EXPECT_EQ(pc.sounds, std::vector<support::Sound>{support::Sound{}});
}

// The first two rows give the same message whatever placesCursor says: the missing terminal is
// reported ahead of the missing cursor control.
TEST(DisplayGate, WithoutATerminalThatPlacesTheCursorOneLineSaysSo) {
  const struct {
    bool terminal;
    bool placesCursor;
    std::string_view line;
  } cases[] = {
      {false, true, "dorvekap: a terminal is needed: standard input and output are not both one"},
      {false, false, "dorvekap: a terminal is needed: standard input and output are not both one"},
      {true, false, "dorvekap: a terminal that can place the cursor is needed (TERM)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line));
    support::ScriptedPc pc;
    support::ScriptedHost host(pc);
    host.terminal = c.terminal;
    host.placesCursor = c.placesCursor;
    pc.Type("x");
    Outcome outcome;
    EXPECT_TRUE(RunInteractiveMode(pc, &outcome, &host));
    EXPECT_EQ(outcome.kind, Outcome::Kind::kCannotRun);
    // One line on standard error, and no screen.
    EXPECT_EQ(host.errors, std::string(c.line) + "\n");
    EXPECT_EQ(pc.ScreenRow(1), Padded(""));
    EXPECT_FALSE(TitleScreenShown(pc));
    EXPECT_EQ(pc.keysLeft(), 1u);
  }
}

}  // namespace
}  // namespace app
