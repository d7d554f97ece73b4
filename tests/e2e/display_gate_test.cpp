/*
 * Starts the program on scripted PCs with different display hardware and checks whether it goes on
 * to the title screen or stops first. An adapter below VGA gets an error screen, mode 7 leads to a
 * restart in mode 2, and a missing terminal gets one line. The helpers tell a program that ended
 * by itself from one still running when the script ran out, so a passed gate shows as false
 * together with the title screen.
 */
#include <gtest/gtest.h>

#include "platform/cp857.h"
#include "platform/scripted_pc.h"
#include "shell/startup.h"

namespace shell {
namespace {

// Runs the program with no arguments; true when it ended by itself.
bool RunInteractiveMode(platform::ScriptedPc& pc) {
  // Bounds the waiting at the title screen, where no key is scripted; the run then leaves through
  // ScriptEnded.
  pc.idlePollLimit = 10;
  try {
    RunProgram(pc);
    return true;
  } catch (const platform::ScriptEnded&) {
    return false;
  }
}

bool TitleScreenShown(const platform::ScriptedPc& pc) {
  return pc.ScreenRow(21).find("DOSYA ADI :") != std::string::npos;
}

// Fills the text with blanks to the screen's width, so that comparing a whole row also proves that
// nothing else stands on it.
std::string Padded(std::string_view text) {
  std::string row(text);
  row.resize(platform::kScreenCols, ' ');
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
    platform::ScriptedPc pc;
    // A code of 0 in the table means that the BIOS cannot name the display, as for Hercules and
    // MDA. Those two share a port and differ only in the hercules flag.
    pc.videoBios.hasDisplayCombination = c.displayCode != 0;
    pc.videoBios.displayCode = c.displayCode;
    pc.videoBios.hasEga = c.hasEga;
    pc.videoBios.egaMono = 1;
    pc.bios.crtPort = c.crtPort;
    pc.hercules = c.hercules;
    // The key must still be there at the end: the error screen does not wait for one.
    pc.Type("x");
    EXPECT_TRUE(RunInteractiveMode(pc));
    EXPECT_EQ(pc.ScreenRow(1), Padded("DONANIM HATASI!"));
    EXPECT_EQ(pc.AttrAt(1, 1), 0x87);  // blinking light grey on black
    EXPECT_EQ(pc.ScreenRow(2), Padded(""));
    EXPECT_EQ(pc.ScreenRow(3), Padded(c.adapterLine));
    EXPECT_EQ(pc.AttrAt(3, 1), 0x07);
    EXPECT_EQ(pc.ScreenRow(4), Padded(""));
    EXPECT_EQ(pc.ScreenRow(5), Padded("Bu program VGA yada daha üst video kartlarında çalışır!"_cp));
    EXPECT_EQ(pc.ScreenRow(6), Padded(""));
    // Exactly one sound, with the default values.
    EXPECT_EQ(pc.sounds, std::vector<platform::Sound>{platform::Sound{}});
    EXPECT_EQ(pc.keysLeft(), 1u);
  }
}

TEST(DisplayGate, MonochromeVgaPassesAndTheCommandLineModesNeedNoVga) {
  platform::ScriptedPc vga;
  vga.videoBios.displayCode = 0x07;
  EXPECT_FALSE(RunInteractiveMode(vga));
  EXPECT_TRUE(TitleScreenShown(vga));

  platform::ScriptedPc cga;
  cga.videoBios.displayCode = 0x02;
  // The same CGA adapter would be refused without arguments; with the switch the summary comes and
  // the program ends.
  cga.commandTail = " /?";
  EXPECT_TRUE(RunInteractiveMode(cga));
  EXPECT_EQ(cga.ScreenRow(13).rfind("Komutlar:", 0), 0u);
}

// The first program ends after starting itself once and draws no title screen of its own. Mode 3
// is the counterpart that needs no restart.
TEST(DisplayGate, Mode7SwitchesToMode2AndRestartsThisProgram) {
  platform::ScriptedPc pc;
  pc.bios.videoMode = 7;
  EXPECT_TRUE(RunInteractiveMode(pc));
  EXPECT_EQ(pc.bios.videoMode, 2);
  EXPECT_EQ(pc.runSelfCalls, 1);
  EXPECT_FALSE(TitleScreenShown(pc));
  EXPECT_TRUE(pc.sounds.empty());

  platform::ScriptedPc colour;
  colour.bios.videoMode = 3;
  EXPECT_FALSE(RunInteractiveMode(colour));
  EXPECT_EQ(colour.runSelfCalls, 0);
  EXPECT_TRUE(TitleScreenShown(colour));
}

// Counts the call as the restart test expects, but reports that the program could not be started.
class FailingRestartPc : public platform::ScriptedPc {
 public:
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
  EXPECT_EQ(pc.sounds, std::vector<platform::Sound>{platform::Sound{}});
}

TEST(DisplayGate, WithoutATerminalOneLineSaysSo) {
  platform::ScriptedPc pc;
  pc.terminal = false;
  pc.Type("x");
  EXPECT_TRUE(RunInteractiveMode(pc));
  EXPECT_NE(pc.ScreenRow(1).find("terminal"), std::string::npos);
  // An empty second row shows that the message is a single line.
  EXPECT_EQ(pc.ScreenRow(2), Padded(""));
  EXPECT_FALSE(TitleScreenShown(pc));
  EXPECT_EQ(pc.keysLeft(), 1u);
}

}  // namespace
}  // namespace shell
