// The generated programs run on an emulated PC: what they show, how they page
// and beep, and how they end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "comout/com_image.h"
#include "comout/com_machine.h"
#include "comout/convert.h"
#include "shell/command_line.h"
#include "shell/credit.h"
#include "support/binary_run.h"
#include "support/files.h"
#include "support/scripted_pc.h"

namespace comout {
namespace {

constexpr std::string_view kCredit = "Kredi 14 harf!";
static_assert(kCredit.size() == 14);

// The eight ring cells (row, column from 1), anticlockwise from the top.
constexpr std::pair<int, int> kRingCells[] = {{11, 41}, {12, 38}, {13, 37}, {14, 38},
                                              {15, 41}, {14, 44}, {13, 45}, {12, 44}};

// Every line carries its page and line number and reaches past the ring's
// columns, so a wrong page, a shifted row or a missed ring cell shows.
PageLines TextPage(int page) {
  PageLines lines;
  for (int i = 1; i <= kLinesPerPage; ++i) {
    std::string text = "Sayfa " + std::to_string(page) + " satir " + std::to_string(i) + " ";
    while (text.size() < 47 + static_cast<std::size_t>(i)) text += static_cast<char>('a' + page);
    lines.Line(i) = text;
  }
  return lines;
}

ComImage FourPageImage() {
  PageSet pages;
  for (int p = 1; p <= 3; ++p) pages.Page(p) = TextPage(p);
  WorkPage work;
  static_cast<PageLines&>(work) = TextPage(4);
  return BuildComImage(pages, work, kCredit);
}

// What the program should show for page p of a program file: the page's
// characters in light grey, the status line over row 25 and the label over
// the first six cells in black on grey; on page 4 the ring cells blank.
Screen ExpectedPage(std::string_view program, int page) {
  Screen screen;
  for (std::size_t n = 0; n < 2000; ++n) {
    screen.bytes[2 * n] = static_cast<std::uint8_t>(program[PageOffset(page) + n]);
    screen.bytes[2 * n + 1] = 0x07;
  }
  for (std::size_t c = 0; c < 80; ++c) {
    screen.bytes[2 * (1920 + c)] = static_cast<std::uint8_t>(program[kStatusLineOffset + c]);
    screen.bytes[2 * (1920 + c) + 1] = 0x70;
  }
  const std::string label = std::to_string(page) + ". Syf";
  for (std::size_t c = 0; c < label.size(); ++c) {
    screen.bytes[2 * c] = static_cast<std::uint8_t>(label[c]);
    screen.bytes[2 * c + 1] = 0x70;
  }
  if (page == 4) {
    for (const auto& [row, col] : kRingCells) screen.bytes[2 * static_cast<std::size_t>((row - 1) * 80 + col - 1)] = ' ';
  }
  return screen;
}

// A key pressed after the ring routine has gone round page 4 at least once
// (eight steps of 208 polls).
ViewerKey Later(ViewerKey key) {
  key.idlePolls = 3000;
  return key;
}

void ExpectBlankExit(const ViewerRun& run) {
  EXPECT_EQ(run.fault, "");
  EXPECT_TRUE(run.endedThroughPrefix);
  Screen blank;
  for (std::size_t n = 0; n < 2000; ++n) {
    blank.bytes[2 * n] = ' ';
    blank.bytes[2 * n + 1] = 0x07;
  }
  EXPECT_TRUE(run.finalScreen == blank);
  EXPECT_EQ(run.cursorRow, 0);
  EXPECT_EQ(run.cursorCol, 0);
  EXPECT_FALSE(run.speakerOn);
}

TEST(Viewer, PagesRoundTheRingAndLeavesABlankScreen) {
  const ComImage image = FourPageImage();
  const std::vector<ViewerKey> keys = {kDownKey,        kDownKey,      kDownKey, Later(kDownKey),
                                       kUpKey,          Later(kUpKey), kUpKey,   kUpKey,
                                       Later(kEscKey)};
  // The page on screen while each key is read.
  const int shown[] = {1, 2, 3, 4, 1, 4, 3, 2, 1};
  const ViewerRun run = RunViewer(Bytes(image), keys);
  ASSERT_EQ(run.waits.size(), keys.size()) << run.fault;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_TRUE(run.waits[i].screen == ExpectedPage(Bytes(image), shown[i])) << "key " << i;
    // The cursor stays one row below the screen while pages are shown.
    EXPECT_EQ(run.waits[i].cursorRow, 25);
    EXPECT_EQ(run.waits[i].cursorCol, 0);
  }
  EXPECT_EQ(run.beeps, 0);
  ExpectBlankExit(run);
}

TEST(Viewer, OtherKeysBeepAndKeepThePage) {
  const struct {
    ViewerKey key;
    int pageAfter;  // from page 1
    bool beeps;
  } cases[] = {
      {{'x', 0x2D}, 1, true},
      {{'8', 0x48}, 1, true},   // keypad 8 with Num Lock on
      {{'2', 0x50}, 1, true},
      {{0x00, 0x3B}, 1, true},  // F1
      {{0xE0, 0x47}, 1, true},  // grey Home
      {{0xE0, 0x50}, 2, false},  // grey Down
      {{0xE0, 0x48}, 4, false},  // grey Up
      {{0x80, 0x50}, 2, false},  // any character code from 0x80 goes by the scan code
      {{0xFF, 0x48}, 4, false},
      {{0x01, 0x50}, 1, true},   // below 0x80 the scan code is not looked at
  };
  const ComImage image = FourPageImage();
  for (const auto& c : cases) {
    const ViewerRun run = RunViewer(Bytes(image), {c.key, Later(kEscKey)});
    SCOPED_TRACE(testing::Message() << "key " << int{c.key.ch} << "/" << int{c.key.scan});
    ASSERT_EQ(run.waits.size(), 2u) << run.fault;
    EXPECT_TRUE(run.waits[1].screen == ExpectedPage(Bytes(image), c.pageAfter));
    EXPECT_EQ(run.waits[1].beeps, c.beeps ? 1 : 0);
    if (c.beeps) {
      EXPECT_EQ(run.divisor, 0x0F0F);  // about 309 Hz
    }
    ExpectBlankExit(run);
  }
}

TEST(Viewer, BeepsOnPageFourAndKeepsItsRingBlank) {
  const ComImage image = FourPageImage();
  const ViewerRun run =
      RunViewer(Bytes(image), {kUpKey, Later({'a', 0x1E}), Later({'b', 0x30}), Later(kEscKey)});
  ASSERT_EQ(run.waits.size(), 4u) << run.fault;
  for (int i = 1; i <= 3; ++i) {
    EXPECT_TRUE(run.waits[static_cast<std::size_t>(i)].screen == ExpectedPage(Bytes(image), 4)) << i;
    EXPECT_EQ(run.waits[static_cast<std::size_t>(i)].beeps, i - 1);
  }
  ExpectBlankExit(run);
}

TEST(Viewer, AKeyStopsTheRingAtOnceAndEscLeavesDirectly) {
  const ComImage image = FourPageImage();
  // Pressed during the ring's first step: only the top cell is blank yet.
  const ViewerRun run = RunViewer(Bytes(image), {kUpKey, {0x1B, 0x01, 100}});
  ASSERT_EQ(run.waits.size(), 2u) << run.fault;
  const Screen& shown = run.waits[1].screen;
  const Screen page4 = ExpectedPage(Bytes(image), 4);
  EXPECT_EQ(shown.Char(11, 41), ' ');
  for (std::size_t i = 1; i < std::size(kRingCells); ++i) {
    const auto [row, col] = kRingCells[i];
    EXPECT_EQ(shown.Char(row, col), static_cast<std::uint8_t>(image[PageOffset(4) + (row - 1) * 80 + col - 1]));
    EXPECT_NE(shown.Char(row, col), ' ');
  }
  EXPECT_EQ(shown.Row(25), page4.Row(25));
  ExpectBlankExit(run);
}

TEST(Viewer, MonochromeModeUsesSegmentB000) {
  const ComImage image = FourPageImage();
  // Only B000h is mapped in mode 7: a single write to B800h is a fault.
  const ViewerRun run = RunViewer(Bytes(image), {kDownKey, Later(kUpKey), kEscKey}, 7);
  ASSERT_EQ(run.waits.size(), 3u) << run.fault;
  EXPECT_TRUE(run.waits[0].screen == ExpectedPage(Bytes(image), 1));
  EXPECT_TRUE(run.waits[1].screen == ExpectedPage(Bytes(image), 2));
  EXPECT_TRUE(run.waits[2].screen == ExpectedPage(Bytes(image), 1));
  ExpectBlankExit(run);
}

TEST(Viewer, AnEmptyDocumentShowsBlankPagesWithLabelAndStatus) {
  const ComImage image = BuildComImage(PageSet{}, WorkPage{}, kCredit);
  const ViewerRun run = RunViewer(Bytes(image), {kDownKey, kEscKey});
  ASSERT_EQ(run.waits.size(), 2u) << run.fault;
  EXPECT_EQ(run.waits[1].screen.Row(1), "2. Syf" + std::string(74, ' '));
  EXPECT_EQ(run.waits[1].screen.Row(25), std::string(Bytes(BuildStatusLine(kCredit))));
  EXPECT_EQ(run.waits[1].screen.Attr(1, 6), 0x70);
  EXPECT_EQ(run.waits[1].screen.Attr(1, 7), 0x07);
  ExpectBlankExit(run);
}

using support::ReadFile;

TEST(Viewer, RunsTheProgramThatConversionWrites) {
  support::TempDir dir;
  std::string text;
  for (int i = 1; i <= 70; ++i) text += "Metin satiri " + std::to_string(i) + "\r\n";
  ASSERT_TRUE(support::WriteFile(dir / "notes.txt", text));
  support::ScriptedPc pc(dir.path());
  shell::Console console(pc);
  const shell::ArgList args = shell::SplitCommandLine("/C NOTES.TXT SHOW", 3);
  ConvertTextFile(console, pc.dos(), args, shell::BuildCreditText());

  const std::string program = ReadFile(dir / "SHOW.COM");
  ASSERT_EQ(program.size(), kComImageSize);
  const ViewerRun run = RunViewer(program, {kDownKey, kDownKey, kDownKey, Later(kEscKey)});
  ASSERT_EQ(run.waits.size(), 4u) << run.fault;
  for (int page = 1; page <= 4; ++page) {
    const Screen& shown = run.waits[static_cast<std::size_t>(page - 1)].screen;
    EXPECT_TRUE(shown == ExpectedPage(program, page)) << page;
    // Text line 23 (p - 1) + 1 opens page p, on its second row.
    const std::string first = "Metin satiri " + std::to_string(23 * (page - 1) + 1);
    EXPECT_EQ(shown.Row(2).substr(0, first.size()), first);
  }
  // Line 70 is the last: the rest of page 4 is blank.
  EXPECT_EQ(run.waits[3].screen.Row(3).substr(0, 40), std::string(40, ' '));
  ExpectBlankExit(run);
}

TEST(Viewer, RunsWhatTheBuiltProgramWrites) {
  const struct {
    const char* diskName;
    std::vector<std::string> arguments;
    const char* written;
  } cases[] = {
      {"NOTES.TXT", {"/C", "NOTES.TXT"}, "NOTES.COM"},
      {"notes.txt", {"/C", "NOTES.TXT"}, "NOTES.COM"},
      {"NOTES", {"/C", "NOTES"}, "NOTES.COM"},
      {"notes.txt", {"/C", "NOTES.TXT", "SHOW"}, "SHOW.COM"},
      {"NOTES.TXT", {"/c", "notes.txt", "show.exe"}, "SHOW.EXE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    support::TempDir dir;
    ASSERT_TRUE(support::WriteFile(dir / c.diskName, "Birinci satir\r\nIkinci satir\r\n"));
    ASSERT_EQ(support::RunBinary({.args = c.arguments, .dir = dir.path()}).status, 0);
    const std::string program = ReadFile(dir / c.written);
    ASSERT_EQ(program.size(), kComImageSize);
    const ViewerRun run = RunViewer(program, {kEscKey});
    ASSERT_EQ(run.waits.size(), 1u) << run.fault;
    EXPECT_EQ(run.waits[0].screen.Row(3).substr(0, 13), "Ikinci satir ");
    EXPECT_TRUE(run.waits[0].screen == ExpectedPage(program, 1));
    ExpectBlankExit(run);
  }
}

TEST(ViewerHarness, FailsWhatAProgramShouldNotDo) {
  using namespace std::string_view_literals;
  const struct {
    std::string_view code;
    const char* fault;  // part of the fault expected
  } cases[] = {
      {"\xB4\x4C\xCD\x21"sv, "interrupt 33"},                                 // int 21h
      {"\xEB\xFE"sv, "budget"},                                                 // jmp $
      {"\xC6\x06\x00\x50\x00"sv, "write to"},                                  // mov byte [5000h], 0
      {"\xB8\x00\xB8\x8E\xC0\x26\xC6\x06\xA0\x0F\x00"sv, "write to 757664"},  // es=B800h, [0FA0h]
      {"\xB8\x00\x90\x8E\xD8\xA0\x00\x00"sv, "unmapped"},                     // ds=9000h, mov al, [0]
      {"\xB4\x00\xCD\x16\xC3"sv, "after the last"},                            // a key nobody presses
      {"\xE4\x60\xC3"sv, "port 96"},                                           // in al, 60h
  };
  for (const auto& c : cases) {
    EXPECT_NE(RunViewer(c.code, {}).fault.find(c.fault), std::string::npos) << c.fault;
  }
  // A near return at once is a clean end through the prefix.
  const ViewerRun ret = RunViewer("\xC3"sv, {});
  EXPECT_EQ(ret.fault, "");
  EXPECT_TRUE(ret.endedThroughPrefix);
}

}  // namespace
}  // namespace comout
