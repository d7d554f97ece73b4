#include <gtest/gtest.h>

#include <random>

#include "comout/com_image.h"
#include "interactive_fixture.h"

namespace editor::testing {
namespace {

// A key as a user might press it, weighted towards typing and moving.
std::string RandomKey(std::mt19937& rng) {
  static const std::vector<std::string> kMoves = {
      kUp, kDown, kLeft, kRight, kHome, kEnd, kF1,
      platform::ExtendedKey(platform::scan::kDel), platform::ExtendedKey(platform::scan::kIns),
      platform::ExtendedKey(platform::scan::kPgUp), "\b", "\t", "\x04", "\x07", "\x13", "\x16"};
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

// Runs the interactive mode on random keys, over and over, until a few
// hundred thousand keys have been used: every run ends or waits for a key,
// every line holds at most 79 typed bytes, and a program written is whole.
TEST(Soak, RandomKeysThroughTheWholeInteractiveMode) {
  std::mt19937 rng(5);
  constexpr int kKeysPerRun = 4000;
  long used = 0;
  int runs = 0;
  int written = 0;
  while (used < 300000) {
    Interactive run;
    for (int i = 0; i < kKeysPerRun; ++i) run.pc.Press(RandomKey(rng));
    run.Run();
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
  RecordProperty("runs", runs);
  RecordProperty("programs", written);
}

}  // namespace
}  // namespace editor::testing
