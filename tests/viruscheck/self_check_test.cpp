#include "viruscheck/self_check.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/cp857.h"
#include "shell/credit.h"
#include "viruscheck_fixture.h"

namespace viruscheck {
namespace {

using namespace viruscheck::testing;

HeaderDigits Digits(std::string_view text) {
  HeaderDigits digits{};
  std::copy(text.begin(), text.end(), digits.begin());
  return digits;
}

Bytes AsBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// A program file of several chunks with a slot whose marker begins at
// markerAt, the slot holding the file's fingerprint as the build writes it.
Bytes ProgramFile(std::size_t size = 25000, std::size_t markerAt = 9960) {
  Bytes file = Filler(size);
  std::copy(kSlotMarker.begin(), kSlotMarker.end(), file.begin() + static_cast<std::ptrdiff_t>(markerAt));
  const std::size_t slot = markerAt + kSlotMarker.size();
  const HeaderDigits digits = ExpectedFingerprint(file);
  std::copy(digits.begin(), digits.end(), file.begin() + static_cast<std::ptrdiff_t>(slot));
  return file;
}

// The digits the program file's slot holds.
HeaderDigits SlotDigits(const Bytes& file) {
  HeaderDigits digits{};
  std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(SlotOffset(file)), digits.size(), digits.begin());
  return digits;
}

// Whether the self-check on file with reference gave the all-clear line,
// with no beep.
bool IsClean(const Bytes& file, const HeaderDigits& reference) {
  TempDir here;
  WriteFile(here.path() / kProgramFile, file);
  support::ScriptedPc machine(here.path());
  shell::Console screen(machine);
  RunSelfCheck(machine, screen, reference);
  const bool clean = machine.ScreenRow(23).starts_with("Program kontrol toplamında bir hata bulunamadı"_cp);
  EXPECT_EQ(machine.sounds, clean ? std::vector<support::Sound>{} : kOneBeep);
  return clean;
}

using shell::MessageForm;
using shell::Outcome;

class SelfCheckTest : public ::testing::Test {
 protected:
  TempDir dir;
  support::ScriptedPc pc{dir.path()};
  shell::Console console{pc};
};

TEST_F(SelfCheckTest, UnchangedFileGivesTheAllClearScreen) {
  const Bytes file = ProgramFile();
  WriteFile(dir.path() / kProgramFile, file);
  pc.video.cells.fill(pc::Cell{'#', 0x1E});  // whatever the screen held
  EXPECT_EQ(RunSelfCheck(pc, console, SlotDigits(file)), Outcome::Screen());
  EXPECT_EQ(Screen(pc), Fixture("all_clear.txt"));
  EXPECT_EQ(Colours(pc), Fixture("all_clear.colours"));
  EXPECT_EQ(pc.video.cursor.row, 23);
  EXPECT_EQ(pc.video.cursor.col, 0);
  EXPECT_TRUE(pc.sounds.empty());
}

TEST_F(SelfCheckTest, MismatchScreenBeepsOnceAndScans) {
  Bytes file = ProgramFile();
  const HeaderDigits reference = SlotDigits(file);
  file[0] ^= 0x01;
  WriteFile(dir.path() / kProgramFile, file);
  EXPECT_EQ(RunSelfCheck(pc, console, reference).kind, Outcome::Kind::kChanged);
  EXPECT_EQ(Screen(pc), Fixture("no_signature.txt"));
  EXPECT_EQ(Colours(pc), Fixture("no_signature.colours"));
  EXPECT_EQ(pc.video.cursor.row, 23);
  EXPECT_EQ(pc.video.cursor.col, 0);
  EXPECT_EQ(pc.sounds, kOneBeep);
}

// Every byte of the file counts, except what its slot holds; the slot is
// found wherever it lies against the chunks the file is read in.
TEST_F(SelfCheckTest, EveryByteCountsButTheSlot) {
  const struct {
    const char* where;
    std::size_t markerAt;
  } placements[] = {
      {"the slot across the first chunk's end", 9960},
      {"the marker across the first chunk's end", 9985},
      {"the slot just before the file's last byte", 25000 - 63},
  };
  const struct {
    const char* what;
    void (*change)(Bytes& file, std::size_t slot);
    bool clean;
  } cases[] = {
      {"unchanged", [](Bytes&, std::size_t) {}, true},
      {"other digits in the slot", [](Bytes& f, std::size_t slot) { f[slot] ^= 0x01; f[slot + 31] ^= 0x02; }, true},
      {"the first byte", [](Bytes& f, std::size_t) { f[0] ^= 0x80; }, false},
      {"byte 17", [](Bytes& f, std::size_t) { f[16] ^= 0x01; }, false},
      {"a byte of the second chunk", [](Bytes& f, std::size_t) { f[12345] ^= 0x10; }, false},
      {"the byte before the marker", [](Bytes& f, std::size_t slot) { f[slot - kSlotMarker.size() - 1] ^= 0x01; }, false},
      {"a byte of the marker", [](Bytes& f, std::size_t slot) { f[slot - 1] ^= 0x01; }, false},
      {"the last byte", [](Bytes& f, std::size_t) { f.back() ^= 0x01; }, false},
      {"one byte added", [](Bytes& f, std::size_t) { f.push_back(0); }, false},
      {"the last byte removed", [](Bytes& f, std::size_t) { f.pop_back(); }, false},
  };
  for (const auto& p : placements) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(p.where) + ", " + c.what);
      Bytes file = ProgramFile(25000, p.markerAt);
      const HeaderDigits reference = SlotDigits(file);
      c.change(file, SlotOffset(file));
      EXPECT_EQ(IsClean(file, reference), c.clean);
    }
  }
}

TEST_F(SelfCheckTest, FingerprintIsTheFirstHalfOfTheSha256AsUpperCaseText) {
  // The SHA-256 of "abc" is BA7816BF 8F01CFEA 414140DE 5DAE2223 B00361A3
  // 96177A9C B410FF61 F20015AD, that of no bytes begins E3B0C442 98FC1C14
  // 9AFBF4C8 996FB924 (FIPS 180-2 and its well-known empty-input value).
  const struct {
    const char* what;
    std::string_view file;
    std::string_view reference;
    bool clean;
  } cases[] = {
      {"abc", "abc", "BA7816BF8F01CFEA414140DE5DAE2223", true},
      {"no bytes", "", "E3B0C44298FC1C149AFBF4C8996FB924", true},
      {"lower-case reference", "abc", "ba7816bf8f01cfea414140de5dae2223", false},
      {"last digit differs", "abc", "BA7816BF8F01CFEA414140DE5DAE2224", false},
      {"the hash's second half", "abc", "B00361A396177A9CB410FF61F20015AD", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsClean(AsBytes(c.file), Digits(c.reference)), c.clean);
  }
}

TEST_F(SelfCheckTest, ProgramFileThatCannotBeOpenedGivesTheNotice) {
  const struct {
    const char* what;
    void (*make)(const fs::path&);
    support::Fault fault;
  } cases[] = {
      {"nothing there", [](const fs::path&) {}, support::Fault::kNone},
      {"a directory of that name", [](const fs::path& d) { fs::create_directory(d / kProgramFile); },
       support::Fault::kNone},
      {"only in a subdirectory",
       [](const fs::path& d) {
         fs::create_directory(d / "bin");
         WriteFile(d / "bin" / kProgramFile, ProgramFile());
       },
       support::Fault::kNone},
      {"the drive is not ready", [](const fs::path& d) { WriteFile(d / kProgramFile, ProgramFile()); },
       support::Fault::kNotReady},
  };
  for (const auto& c : cases) {
    TempDir here;
    c.make(here.path());
    support::ScriptedPc machine(here.path());
    machine.disk.Inject(c.fault);
    for (int r = 0; r < 3; ++r) {
      for (int col = 0; col < 4; ++col) machine.video.Set(r, col, pc::Cell{static_cast<std::uint8_t>("C:\\>"[col]), 0x07});
    }
    machine.SetCursorPosition(2, 4);  // after the third prompt, as the command was typed
    shell::Console screen(machine);
    screen.SetColors(14, 1);          // whatever the console used last
    const Outcome outcome = RunSelfCheck(machine, screen, HeaderDigits{});
    EXPECT_EQ(outcome.kind, Outcome::Kind::kFailed) << c.what;
    EXPECT_EQ(Screen(machine), Fixture("not_found.txt")) << c.what;
    EXPECT_EQ(machine.AttrAt(4, 1), pc::TextAttribute(14, 1)) << c.what;  // no colour was set
    EXPECT_EQ(machine.video.cursor.row, 5) << c.what;  // below the empty line after the message
    EXPECT_EQ(machine.video.cursor.col, 0) << c.what;
    EXPECT_EQ(machine.sounds, kOneBeep) << c.what;
  }
}

// A program file that is opened but cannot be read ends the check with one
// line and a beep, below the report's head.
TEST_F(SelfCheckTest, ReadFaultsEndWithOneLineAndABeep) {
  using support::Fault;
  const struct {
    const char* what;
    Fault fault;
    long after;
    std::string line;
  } cases[] = {
      {"a read fault", Fault::kReadFault, 0, std::string("Dosya okunamıyor! ( 30 )"_cp)},
      {"the drive no longer ready after the open", Fault::kNotReady, 1,
       std::string("Dosya okunamıyor! ( 21 )"_cp)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir here;
    WriteFile(here.path() / kProgramFile, ProgramFile());
    support::ScriptedPc machine(here.path());
    shell::Console screen(machine);
    machine.disk.Inject(c.fault, c.after);
    EXPECT_EQ(RunSelfCheck(machine, screen, HeaderDigits{}).kind, Outcome::Kind::kFailed);
    // The report builds upward: the message on row 23, what came before it
    // on row 22.
    EXPECT_EQ(machine.ScreenRow(23), c.line + std::string(80 - c.line.size(), ' '));
    EXPECT_EQ(machine.AttrAt(23, 1), 0x07);
    EXPECT_EQ(machine.ScreenRow(22).substr(0, 15), "Virüs kontrolü "_cp);
    EXPECT_EQ(machine.sounds, kOneBeep);
  }
}

}  // namespace
}  // namespace viruscheck
