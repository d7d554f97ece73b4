#include "editor/title_screen.h"

#include "editor/session.h"
#include "pc/cp857.h"
#include "window/VWSQ.h"
#include "window/WINPUT.h"
#include "window/window_output.h"
#include "window/window_table.h"

namespace editor {

namespace {

using namespace window;

constexpr std::string_view kBannerGroup = "DORVEKA Pro   ";
constexpr int kBannerWidth = 78;
constexpr std::string_view kBoxTitle = " DORVEKA Professional ";
constexpr std::string_view kCreditPrefix = "(c) ";
constexpr std::string_view kBoxLine2 = "4 sayfalık COM hazırlayıcı"_cp;
constexpr std::string_view kBoxLine3 = "Ekran Atölyesi yazılım grubu"_cp;
constexpr std::string_view kHelpKey = "?";
constexpr int kSlideStepMs = 15;  // each step of the slide stays this long on screen

// 78 characters of the endless banner pattern, from its 1-based position
// `start` on.
std::string BannerRow(std::size_t start) {
  std::string row;
  for (std::size_t i = 0; i < kBannerWidth; ++i) {
    // The group is 14 characters long and the index wraps around it. Start 9 begins at index 8, so
    // that row reads "Pro   DORVEKA " and its words stand staggered against a row from start 1.
    row += kBannerGroup[(start - 1 + i) % kBannerGroup.size()];
  }
  return row;
}

void DrawBanner(Session& s) {
  const int banner = s.title.banner = OpenScreenWindow(s, 24, 79, 2, 2, 24, 79);
  SetColors(s, banner, style::kBannerBackdrop);
  WinClear(s.tk, banner);
  SetColors(s, banner, style::kBannerText);
  const std::string rowA = BannerRow(1);
  const std::string rowB = BannerRow(9);
  for (int i = 0; i < 12; ++i) {
    WinPrintLine(s.tk, banner, rowA);
    WinPrintLine(s.tk, banner, rowB);
  }
  WinRefresh(s.tk);
}

void DrawTitleBox(Session& s) {
  const int box = s.title.box = OpenScreenWindow(s, 4, 30, 10, 1, 13, 30);
  FrameBox(s, box, style::kTitleBox, kBoxTitle);
  WinLocate(s.tk, box, 2, 6);
  WinPrint(s.tk, box, std::string(kCreditPrefix) + std::string(s.credit));
  WinLocate(s.tk, box, 3, 3);
  WinPrint(s.tk, box, kBoxLine2);
  WinLocate(s.tk, box, 4, 2);
  WinPrint(s.tk, box, kBoxLine3);
  WinRefresh(s.tk);
}

void SlideTo(Session& s, int column) {
  WinMove(s.tk, s.title.box, 10, column);
  WinRefresh(s.tk);
  s.pc.Wait(kSlideStepMs);
}

// Slides the box right as far as it goes and back to columns 25 to 54.
void Slide(Session& s) {
  // 54 steps out and 30 back, each waiting 15 ms, make the slide last at least 1.26 seconds.
  for (int c = 1; c <= 54; ++c) SlideTo(s, c);
  s.pc.Tone(1000, 1);
  for (int c = 54; c >= 25; --c) SlideTo(s, c);
  s.pc.Tone(1500, 1);
}

void DrawNameWindow(Session& s) {
  const int name = s.title.name = OpenScreenWindow(s, 3, 21, 19, 7, 21, 27);
  FrameBox(s, name, style::kNameBox, "");
  SetColors(s, name, style::kNameHint);
  WinLocate(s.tk, name, 1, 2);
  WinPrint(s.tk, name, "Yardım için ===>  ?"_cp);
  SetColors(s, name, style::kNameLabel);
  WinLocate(s.tk, name, 3, 2);
  WinPrint(s.tk, name, "DOSYA ADI :");
  WinRefresh(s.tk);
}

}  // namespace

bool NameAccepted(std::string_view name) {
  return !name.empty() && name.find_first_of("./\\") == std::string_view::npos &&
         name.find(pc::kUnreadableCharacter) == std::string_view::npos;
}

Step TitleScreen(Session& s) {
  InitWindows(s.tk, 25, 80, s.fileError);
  DrawBanner(s);
  DrawTitleBox(s);
  Slide(s);
  DrawNameWindow(s);
  return Step::kPromptLoop;
}

Step PromptLoop(Session& s) {
  // Enter, Esc, "?" and Down, in that order.
  static const EndKeys kEndKeys("\r\x1b?", {pc::scan::kDown});
  const int name = s.title.name;
  for (;;) {
    SetColors(s, name, style::kNameField);
    WinLocate(s.tk, name, 3, 13);
    std::string key;
    WindowInput(s.tk, name, "", kEndKeys, 8, s.outputName, key);
    if (key.empty()) key = WaitForEndKey(s, kEndKeys);
    if (key == pc::kEscKey) {
      s.exitReturn = ExitReturn::kPrompt;
      return Step::kExitQuestion;
    }
    if (key == kHelpKey) return Step::kHelpPage;
    if (NameAccepted(s.outputName)) break;
    s.pc.Tone(pc::kRefusalHz, pc::kRefusalTicks);
    s.outputName.clear();
    WinLocate(s.tk, name, 3, 13);
    WinPrint(s.tk, name, std::string(8, ' '));
  }
  WinClose(s.tk, s.title.name);
  WinClose(s.tk, s.title.box);
  WinClose(s.tk, s.title.banner);
  s.title = {};
  return Step::kStartEditor;
}

}  // namespace editor
