// /G: the preview runs a generated program on the machine model exactly as
// the program's own viewer code runs on an emulated PC.
#include "preview/preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <vector>

#include "comout/com_image.h"
#include "comout/com_machine.h"
#include "comout/viewer_stub.h"
#include "pc/cp857.h"
#include "support/files.h"
#include "support/scripted_host.h"
#include "support/scripted_pc.h"

namespace preview {
namespace {

using shell::Outcome;

// What the machine showed each time a key was taken from it.
struct KeyRead {
  comout::Screen screen;
  int beeps = 0;
  int cursorRow = -1;
  int cursorCol = -1;
};

comout::Screen ScreenOf(const pc::VideoMemory& video) {
  comout::Screen screen;
  for (std::size_t n = 0; n < video.cells.size(); ++n) {
    screen.bytes[2 * n] = video.cells[n].ch;
    screen.bytes[2 * n + 1] = video.cells[n].attr;
  }
  return screen;
}

// The scripted machine, noting the screen whenever a key (not an empty poll)
// is read from it: the moment the viewer code's key read sees it.
class RecordingPc : public support::ScriptedPc {
 public:
  using ScriptedPc::ScriptedPc;
  std::vector<KeyRead> waits;

 protected:
  std::string ReadKey(int waitMs) override {
    std::string key = ScriptedPc::ReadKey(waitMs);
    if (!key.empty()) {
      waits.push_back({ScreenOf(video), static_cast<int>(sounds.size()), video.cursor.row, video.cursor.col});
    }
    return key;
  }
};

// Any bytes at all after the stub: status line and pages.
std::string RandomProgram(std::mt19937& rng) {
  std::uniform_int_distribution<int> byte(0, 255);
  std::string program(comout::ViewerStub());
  while (program.size() < comout::kComImageSize) program += static_cast<char>(byte(rng));
  return program;
}

// One key, as a key string for the preview and as the BIOS read gives it to
// the viewer code, pressed after `steps` steps of page 4's ring (elsewhere
// the time before a key shows nothing).
struct Press {
  std::string key;
  int steps = 0;
  comout::ViewerKey bios;
};

Press RandomPress(std::mt19937& rng, bool esc) {
  using pc::scan::kDown;
  using pc::scan::kUp;
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const auto byte = [](int v) { return static_cast<std::uint8_t>(v); };
  const auto otherScan = [&](int lo, int hi) {  // any scan code but an arrow key's
    int s = 0;
    do s = pick(lo, hi);
    while (s == kUp || s == kDown);
    return byte(s);
  };
  Press p;
  // A ring step is one key poll in the preview and 208 key-status requests
  // in the viewer code: the key comes during the same step in both.
  p.steps = pick(0, 10);
  const int idlePolls = p.steps * 208 + pick(0, 207);
  // An extended key comes as 0 or, from the grey keys, as E0h and its scan
  // code.
  const auto extended = [&](std::uint8_t scan) {
    p.key = pc::ExtendedKey(scan);
    p.bios = {byte(pick(0, 1) == 0 ? 0x00 : 0xE0), scan, idlePolls};
  };
  const auto character = [&](int ch, std::uint8_t scan) {
    p.key = std::string(1, static_cast<char>(ch));
    p.bios = {byte(ch), scan, idlePolls};
  };
  if (esc) {
    character(0x1B, 0x01);
    return p;
  }
  switch (pick(0, 9)) {
    case 0: case 1: case 2: extended(kDown); break;
    case 3: case 4: extended(kUp); break;
    case 5: extended(otherScan(1, 0x86)); break;
    case 6: case 7: {
      // A character from 1 to 7Fh (often an end of that range), with any
      // scan code: keypad 8 and 2 give the arrows' codes.
      int ch = 0;
      do ch = pick(0, 2) == 0 ? (pick(0, 1) == 0 ? 0x01 : 0x7F) : pick(1, 0x7F);
      while (ch == 0x1B);
      character(ch, pick(0, 1) == 0 ? (pick(0, 1) == 0 ? kUp : kDown) : byte(pick(0, 0x58)));
      break;
    }
    default:
      // 0 or a character from 80h, as a national key or Alt and the keypad
      // give it: never with an arrow key's scan code.
      character(pick(0, 8) == 0 ? 0 : pick(0x80, 0xFF), otherScan(0, 0x58));
      break;
  }
  return p;
}

std::string Describe(const std::vector<Press>& presses) {
  std::string text;
  for (const Press& p : presses) {
    text += " " + std::to_string(p.bios.ch) + "/" + std::to_string(p.bios.scan) + "+" + std::to_string(p.steps);
  }
  return text;
}

TEST(Preview, ShowsWhatTheProgramItselfShowsForAnyFileAndKeys) {
  for (unsigned seed = 1; seed <= 150; ++seed) {
    std::mt19937 rng(seed);
    const std::string program = RandomProgram(rng);
    std::vector<Press> presses(static_cast<std::size_t>(std::uniform_int_distribution<int>(0, 24)(rng)));
    for (Press& p : presses) p = RandomPress(rng, false);
    presses.push_back(RandomPress(rng, true));
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", keys" << Describe(presses));

    std::vector<comout::ViewerKey> biosKeys;
    for (const Press& p : presses) biosKeys.push_back(p.bios);
    const comout::ViewerRun pcRun = comout::RunViewer(program, biosKeys);
    ASSERT_EQ(pcRun.fault, "");

    support::TempDir dir;
    ASSERT_TRUE(support::WriteFile(dir / "a program.com", program));
    RecordingPc pc(dir.path());
    support::ScriptedHost host(pc);
    pc.idlePollLimit = 0;  // the preview must end with the last key
    for (const Press& p : presses) {
      for (int i = 0; i < p.steps; ++i) pc.Press("");
      pc.Press(p.key);
    }
    ASSERT_EQ(PreviewProgram(pc, host, "a program.com"), Outcome::Screen());
    EXPECT_EQ(pc.keysLeft(), 0u);

    ASSERT_EQ(pc.waits.size(), pcRun.waits.size());
    for (std::size_t i = 0; i < pc.waits.size(); ++i) {
      const KeyRead& seen = pc.waits[i];
      const comout::KeyWait& want = pcRun.waits[i];
      EXPECT_TRUE(seen.screen == want.screen) << "key " << i << ", row 1: " << seen.screen.Row(1);
      EXPECT_EQ(seen.beeps, want.beeps) << "key " << i;
      EXPECT_EQ(seen.cursorRow, want.cursorRow) << "key " << i;
      EXPECT_EQ(seen.cursorCol, want.cursorCol) << "key " << i;
    }
    EXPECT_TRUE(ScreenOf(pc.video) == pcRun.finalScreen);
    EXPECT_EQ(pc.video.cursor.row, pcRun.cursorRow);
    EXPECT_EQ(pc.video.cursor.col, pcRun.cursorCol);
    EXPECT_EQ(static_cast<int>(pc.sounds.size()), pcRun.beeps);
    if (HasFailure()) return;
  }
}

// The ring of page 4 blanks a cell per step while no key waits; the steps
// take time as on a PC, so that the terminal shows them one after another.
TEST(Preview, PageFoursRingTurnsBlankStepByStep) {
  support::TempDir dir;
  std::mt19937 rng(7);
  const std::string program = RandomProgram(rng);
  ASSERT_TRUE(support::WriteFile(dir / "p.com", program));
  support::ScriptedPc pc(dir.path());
  support::ScriptedHost host(pc);
  pc.Press(pc::ExtendedKey(pc::scan::kUp));
  std::vector<std::uint64_t> times;  // of the screens with one more ring cell blank
  std::size_t blank = 0;
  const auto ringBlanks = [](const support::ScriptedPc& m) {
    std::size_t n = 0;
    for (const auto& [row, col] : {std::pair{10, 40}, {11, 37}, {12, 36}, {13, 37},
                                  {14, 40}, {13, 43}, {12, 44}, {11, 43}}) {
      n += m.video.at(row, col).ch == ' ' ? 1 : 0;
    }
    return n;
  };
  pc.onPresent = [&](const support::ScriptedPc& m) {
    if (m.ScreenRow(1).starts_with("4. Syf") && ringBlanks(m) > blank) {
      blank = ringBlanks(m);
      times.push_back(m.microseconds());
    }
  };
  for (int i = 0; i < 20; ++i) pc.Press("");
  pc.Press("\x1b");
  EXPECT_EQ(PreviewProgram(pc, host, "p.com"), Outcome::Screen());
  EXPECT_EQ(blank, 8u);
  ASSERT_GE(times.size(), 2u);
  for (std::size_t i = 1; i < times.size(); ++i) {
    EXPECT_GE(times[i] - times[i - 1], 10'000u) << "step " << i;
    EXPECT_LE(times[i] - times[i - 1], 100'000u) << "step " << i;
  }
}

// The screen of each page while the viewer code waits for a key on it, page
// 4's ring gone round once: the screen /P draws.
TEST(Preview, PageScreenIsWhatTheProgramShowsWhileItWaits) {
  std::mt19937 rng(11);
  const std::string program = RandomProgram(rng);
  comout::ComImage image{};
  std::copy(program.begin(), program.end(), image.begin());
  const comout::ViewerKey down = comout::kDownKey;
  comout::ViewerKey esc = comout::kEscKey;
  esc.idlePolls = 8 * 208;  // the ring's first round on page 4
  const comout::ViewerRun run = comout::RunViewer(program, {down, down, down, esc});
  ASSERT_EQ(run.fault, "");
  ASSERT_EQ(run.waits.size(), 4u);
  for (int page = 1; page <= comout::kPageCount; ++page) {
    SCOPED_TRACE(page);
    const pc::VideoMemory screen = PageScreen(image, page);
    const comout::KeyWait& wait = run.waits[static_cast<std::size_t>(page - 1)];
    EXPECT_TRUE(ScreenOf(screen) == wait.screen) << "row 1: " << ScreenOf(screen).Row(1);
    EXPECT_EQ(screen.cursor.row, wait.cursorRow);
    EXPECT_EQ(screen.cursor.col, wait.cursorCol);
  }
}

TEST(Preview, RefusesWhatItCannotShowAndLeavesTheScreen) {
  support::TempDir dir;
  std::mt19937 rng(3);
  const std::string program = RandomProgram(rng);
  ASSERT_TRUE(support::WriteFile(dir / "short.com", program.substr(0, program.size() - 1)));
  std::string foreign = program;
  foreign[100] = static_cast<char>(~foreign[100]);
  ASSERT_TRUE(support::WriteFile(dir / "foreign.com", foreign));
  ASSERT_TRUE(support::WriteFile(dir / "good.com", program));
  const auto notAProgram = [](const char* path) {
    return Outcome::Failed(
        shell::Diagnostic{.text = "%s is no program made by dorvekap", .arguments = {shell::Argument::Quoted(path)}});
  };
  const struct {
    const char* path;
    bool terminal;
    Outcome outcome;
  } cases[] = {
      {"short.com", true, notAProgram("short.com")},
      {"foreign.com", true, notAProgram("foreign.com")},
      {"GOOD.COM", true, Outcome::Failed(shell::FileFailure("cannot read %s", "GOOD.COM", 2, ENOENT))},
      {"short.com", false, notAProgram("short.com")},
      {"good.com", false,
       Outcome::With(Outcome::Kind::kCannotRun,
                     shell::Diagnostic{.text = "a terminal is needed: standard input and output are not both one"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    support::ScriptedPc pc(dir.path());
    support::ScriptedHost host(pc);
    host.terminal = c.terminal;
    pc.Press("\x1b");
    const pc::VideoMemory before = pc.video;
    EXPECT_EQ(PreviewProgram(pc, host, c.path), c.outcome);
    EXPECT_EQ(pc.keysLeft(), 1u) << "no key read";
    EXPECT_TRUE(pc.video.cells == before.cells) << "the app shows the message";
  }
}

// Given up at the size message, on any page: the preview ends as one that
// could not run, and no later key is read as anything but Esc.
TEST(Preview, GivingUpAtTheSizeMessageEndsItAsOneThatCouldNotRun) {
  support::TempDir dir;
  std::mt19937 rng(5);
  ASSERT_TRUE(support::WriteFile(dir / "p.com", RandomProgram(rng)));
  for (const int downs : {0, 3}) {
    SCOPED_TRACE(downs);
    support::ScriptedPc pc(dir.path());
    support::ScriptedHost host(pc);
    for (int i = 0; i < downs; ++i) pc.Press(pc::ExtendedKey(pc::scan::kDown));
    pc.Press(std::string(support::ScriptedPc::kGiveUp));
    pc.Press(pc::ExtendedKey(pc::scan::kDown));
    EXPECT_EQ(PreviewProgram(pc, host, "p.com"), Outcome::Screen(Outcome::Kind::kCannotRun));
  }
}

}  // namespace
}  // namespace preview
