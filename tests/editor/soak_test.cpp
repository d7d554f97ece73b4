#include <gtest/gtest.h>

#include <random>

#include <set>

#include "app/interactive.h"
#include "comout/com_image.h"
#include "editor/session.h"
#include "editor/title_screen.h"
#include "interactive_fixture.h"

namespace editor::testing {
namespace {

// A key as a user might press it, weighted towards typing and moving.
std::string RandomKey(std::mt19937& rng) {
  static const std::vector<std::string> kMoves = {
      kUp, kDown, kLeft, kRight, kHome, kEnd, kF1,
      pc::ExtendedKey(pc::scan::kDel), pc::ExtendedKey(pc::scan::kIns),
      pc::ExtendedKey(pc::scan::kPgUp), "\b", "\t", "\x04", "\x07", "\x13", "\x16",
      kAltU, kAltE, pc::AltKeypadKey(0), pc::AltKeypadKey(1), pc::AltKeypadKey(2), pc::AltKeypadKey(9)};
  const int pick = static_cast<int>(rng() % 1000);
  if (pick < 620) {
    // Path separators stay out: a typed name must not leave the test's
    // directory.
    char c;
    do {
      c = static_cast<char>(32 + rng() % 224);
    } while (c == '/' || c == '\\');
    return std::string(1, c);
  }
  if (pick < 760) return kEnter;
  if (pick < 970) return kMoves[rng() % kMoves.size()];
  if (pick < 990) return "?";
  return kEsc;
}

// The windows in use, the background window 0 aside.
std::set<int> OpenWindows(const window::Toolkit& tk) {
  std::set<int> open;
  for (int h = 1; h < window::kHandles; ++h) {
    if (tk.inUse[h] != 0) open.insert(h);
  }
  return open;
}

// The windows that must be open when the run goes on with `next`: the three
// title windows while the prompt and its side trips last, the editor's
// window from the editor on, none once the user has left.
std::set<int> WindowsFor(const Session& s, Step next) {
  const std::set<int> title = {s.title.banner, s.title.box, s.title.name};
  switch (next) {
    case Step::kPromptLoop:
    case Step::kHelpPage: return title;
    case Step::kStartEditor:
    case Step::kLeave: return {};
    case Step::kExitQuestion: return s.exitReturn == ExitReturn::kPrompt ? title : std::set<int>{s.editor.window};
    default: return {s.editor.window};
  }
}

// Runs the interactive mode on random keys, over and over, until a few
// hundred thousand keys have been used: every run ends or waits for a key,
// no screen leaves a window open that it should have closed, every line
// holds at most 79 typed bytes, and a program written is whole.
TEST(Soak, RandomKeysThroughTheWholeInteractiveMode) {
  std::mt19937 rng(5);
  constexpr int kKeysPerRun = 4000;
  long used = 0;
  int runs = 0;
  int written = 0;
  while (used < 300000) {
    Interactive run;
    for (int i = 0; i < kKeysPerRun; ++i) run.pc.Press(RandomKey(rng));
    Session s(run.pc, run.pages, run.workPage, run.credit);
    try {
      for (Step step = TitleScreen(s); step != Step::kWritten && step != Step::kLeave;) {
        const Step from = step;
        step = app::RunStep(s, step);
        ASSERT_EQ(OpenWindows(s.tk), WindowsFor(s, step))
            << "from step " << static_cast<int>(from) << " to " << static_cast<int>(step);
        if (step == Step::kLeave) {
          ASSERT_EQ(s.tk.inUse[0], 0) << "the toolkit is shut down";
        }
      }
    } catch (const support::ScriptEnded&) {
    }
    used += kKeysPerRun - static_cast<long>(run.pc.keysLeft());
    ++runs;

    const auto check = [&](const comout::PageLines& page, const char* what) {
      for (int i = 1; i <= comout::kLinesPerPage; ++i) {
        const std::string& line = page.Line(i);
        ASSERT_LE(line.size(), 79u) << what << " line " << i;
        for (const char c : line) ASSERT_GE(static_cast<unsigned char>(c), 32) << what;
      }
    };
    for (int p = 1; p <= comout::kPageCount; ++p) check(run.pages.Page(p), "page");
    check(run.workPage, "working page");
    for (const auto& entry : std::filesystem::directory_iterator(run.dir.path())) {
      ++written;
      EXPECT_EQ(entry.file_size(), comout::kComImageSize) << entry.path();
    }
  }
  EXPECT_GT(runs, 1);
  EXPECT_GT(written, 0) << "no run got as far as writing a program";
  RecordProperty("runs", runs);
  RecordProperty("programs", written);
}

}  // namespace
}  // namespace editor::testing
