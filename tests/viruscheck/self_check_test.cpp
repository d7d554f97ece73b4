#include "viruscheck/self_check.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp857.h"
#include "shell/credit.h"
#include "viruscheck_fixture.h"

namespace viruscheck {
namespace {

using namespace viruscheck::testing;

// The first 16 bytes of the planted program file, and the same in
// hexadecimal: low bytes need their leading zero, high ones upper case.
const Bytes kHeader = {0x0A, 0xFF, 0x00, 0x7F, 0x10, 0x09, 0xAB, 0xCD,
                       0xEF, 0x01, 0x80, 0x9F, 0x45, 0x4C, 0x46, 0xF0};
constexpr std::string_view kHeaderHex = "0AFF007F1009ABCDEF01809F454C46F0";

HeaderDigits Digits(std::string_view text) {
  HeaderDigits digits{};
  std::copy(text.begin(), text.end(), digits.begin());
  return digits;
}

Bytes ProgramFile(std::size_t size = 3000) {
  Bytes file = Filler(size);
  std::copy(kHeader.begin(), kHeader.end(), file.begin());
  return file;
}

using shell::MessageForm;
using shell::Outcome;

class SelfCheckTest : public ::testing::Test {
 protected:
  Outcome Run(std::string_view reference = kHeaderHex) { return RunSelfCheck(pc, console, Digits(reference)); }
  TempDir dir;
  support::ScriptedPc pc{dir.path()};
  shell::Console console{pc};
};

TEST_F(SelfCheckTest, UnchangedHeaderGivesTheAllClearScreen) {
  WriteFile(dir.path() / kProgramFile, ProgramFile());
  pc.video.cells.fill(platform::Cell{'#', 0x1E});  // whatever the screen held
  EXPECT_EQ(Run(), Outcome::Screen());
  EXPECT_EQ(Screen(pc), Fixture("all_clear.txt"));
  EXPECT_EQ(Colours(pc), Fixture("all_clear.colours"));
  EXPECT_EQ(pc.video.cursor.row, 23);
  EXPECT_EQ(pc.video.cursor.col, 0);
  EXPECT_TRUE(pc.sounds.empty());
}

TEST_F(SelfCheckTest, MismatchScreenBeepsOnceAndScans) {
  Bytes file = ProgramFile();
  file[0] ^= 0x01;
  WriteFile(dir.path() / kProgramFile, file);
  EXPECT_EQ(Run(), Outcome::Screen(Outcome::Kind::kChanged));
  EXPECT_EQ(Screen(pc), Fixture("no_signature.txt"));
  EXPECT_EQ(Colours(pc), Fixture("no_signature.colours"));
  EXPECT_EQ(pc.video.cursor.row, 23);
  EXPECT_EQ(pc.video.cursor.col, 0);
  EXPECT_EQ(pc.sounds, kOneBeep);
}

TEST_F(SelfCheckTest, OnlyTheFirstSixteenBytesCount) {
  struct Case {
    const char* what;
    std::size_t flipByte;  // 0-based; the bit 0x80 of it is flipped
    bool clean;
  };
  std::vector<Case> cases;
  for (std::size_t i = 0; i < 16; ++i) cases.push_back({"a bit in the header", i, false});
  cases.push_back({"byte 17", 16, true});
  cases.push_back({"the last byte", 2999, true});
  for (const Case& c : cases) {
    TempDir here;
    Bytes file = ProgramFile();
    file[c.flipByte] ^= 0x80;
    WriteFile(here.path() / kProgramFile, file);
    support::ScriptedPc machine(here.path());
    shell::Console screen(machine);
    RunSelfCheck(machine, screen, Digits(kHeaderHex));
    const bool clean = machine.ScreenRow(23).starts_with("Program kontrol toplamında bir hata bulunamadı"_cp);
    EXPECT_EQ(clean, c.clean) << c.what << " " << c.flipByte;
    EXPECT_EQ(machine.sounds, c.clean ? std::vector<support::Sound>{} : kOneBeep) << c.flipByte;
  }
}

TEST_F(SelfCheckTest, ReferenceIsComparedAsUpperCaseTextOverItsWholeLength) {
  const struct {
    const char* what;
    std::size_t fileSize;
    std::string reference;
    bool clean;
  } cases[] = {
      {"same digits", 3000, std::string(kHeaderHex), true},
      {"lower-case reference", 3000, "0aff007f1009abcdef01809f454c46f0", false},
      {"last digit differs", 3000, std::string(kHeaderHex.substr(0, 31)) + "1", false},
      // A file shorter than 16 bytes gives a shorter header text, which
      // never equals the 32 digits, even where its digits agree.
      {"ten-byte file", 10, std::string(kHeaderHex), false},
      {"empty file", 0, std::string(kHeaderHex), false},
  };
  for (const auto& c : cases) {
    TempDir here;
    Bytes file = ProgramFile();
    file.resize(c.fileSize);
    WriteFile(here.path() / kProgramFile, file);
    support::ScriptedPc machine(here.path());
    shell::Console screen(machine);
    RunSelfCheck(machine, screen, Digits(c.reference));
    const std::string text = Screen(machine);
    EXPECT_EQ(text.find("Virüs YOK!") != std::string::npos, c.clean) << c.what;
    // A mismatch always goes on to the scan, whatever the file's size.
    EXPECT_EQ(text.find("yeniden tarama yapınız!") != std::string::npos, !c.clean) << c.what;
  }
}

TEST_F(SelfCheckTest, NoProgramFileInTheCurrentDirectory) {
  const struct {
    const char* what;
    void (*make)(const fs::path&);
  } cases[] = {
      {"nothing there", [](const fs::path&) {}},
      {"a directory of that name", [](const fs::path& d) { fs::create_directory(d / kProgramFile); }},
      {"only in a subdirectory",
       [](const fs::path& d) {
         fs::create_directory(d / "bin");
         WriteFile(d / "bin" / kProgramFile, ProgramFile());
       }},
  };
  for (const auto& c : cases) {
    TempDir here;
    c.make(here.path());
    support::ScriptedPc machine(here.path());
    for (int r = 0; r < 3; ++r) {
      for (int col = 0; col < 4; ++col) machine.video.Set(r, col, platform::Cell{static_cast<std::uint8_t>("C:\\>"[col]), 0x07});
    }
    machine.SetCursorPosition(2, 4);  // after the third prompt, as the command was typed
    shell::Console screen(machine);
    screen.SetColors(14, 1);          // whatever the console used last
    const Outcome outcome = RunSelfCheck(machine, screen, Digits(kHeaderHex));
    EXPECT_EQ(outcome.kind, Outcome::Kind::kFailed) << c.what;
    EXPECT_EQ(Screen(machine), Fixture("not_found.txt")) << c.what;
    EXPECT_EQ(machine.AttrAt(4, 1), platform::TextAttribute(14, 1)) << c.what;  // no colour was set
    EXPECT_EQ(machine.video.cursor.row, 5) << c.what;  // below the empty line after the message
    EXPECT_EQ(machine.video.cursor.col, 0) << c.what;
    EXPECT_EQ(machine.sounds, kOneBeep) << c.what;
  }
}

// A program file that is found but cannot be opened or read ends the check
// with one line and a beep, on a line of its own below what was shown.
TEST_F(SelfCheckTest, DeviceFaultsEndWithOneLineAndABeep) {
  using support::Fault;
  const struct {
    const char* what;
    Fault fault;
    long after;
    bool changed;  // the header differs, so the scan runs
    std::string line;
  } cases[] = {
      {"the drive is not ready", Fault::kNotReady, 0, false, std::string("Dosya açılamıyor! ( 21 )"_cp)},
      {"the header cannot be read", Fault::kReadFault, 0, false, std::string("Dosya okunamıyor! ( 30 )"_cp)},
      // The scan has begun its first line: the message takes the next.
      {"the scan cannot read", Fault::kReadFault, 1, true, std::string("Dosya okunamıyor! ( 30 )"_cp)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir here;
    Bytes file = ProgramFile();
    if (c.changed) file[0] ^= 1;
    WriteFile(here.path() / kProgramFile, file);
    support::ScriptedPc machine(here.path());
    shell::Console screen(machine);
    machine.disk.Inject(c.fault, c.after);
    EXPECT_EQ(RunSelfCheck(machine, screen, Digits(kHeaderHex)).kind, Outcome::Kind::kFailed);
    // The report builds upward: the message on row 23, what came before it
    // on row 22.
    EXPECT_EQ(machine.ScreenRow(23), c.line + std::string(80 - c.line.size(), ' '));
    EXPECT_EQ(machine.AttrAt(23, 1), 0x07);
    if (c.changed) {
      EXPECT_TRUE(machine.ScreenRow(22).starts_with("Araştırılan virüs: *AUSTRIAN*     --> "_cp));
      EXPECT_EQ(machine.sounds, kTwoBeeps) << "the mismatch's beep and the failure's";
    } else {
      EXPECT_EQ(machine.ScreenRow(22).substr(0, 15), "Virüs kontrolü "_cp);
      EXPECT_EQ(machine.sounds, kOneBeep);
    }
  }
}

}  // namespace
}  // namespace viruscheck
