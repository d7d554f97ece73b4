#include "editor/title_screen.h"

#include "platform/cp857.h"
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
constexpr std::string_view kShadow = "\xFF";
constexpr int kSlideStepMs = 15;  // each step of the slide stays this long on screen

// 78 characters of the endless banner pattern, from its 1-based position
// `start` on.
std::string BannerRow(std::size_t start) {
  std::string row;
  for (std::size_t i = 0; i < kBannerWidth; ++i) {
    row += kBannerGroup[(start - 1 + i) % kBannerGroup.size()];
  }
  return row;
}

void DrawBanner(Session& s) {
  OpenWindow(s.tk, 24, 79, 2, 2, 24, 79, s.bannerWindow, s.fileError);
  WinSetColor(s.tk, s.bannerWindow, 0, 7);
  WinClear(s.tk, s.bannerWindow);
  WinSetColor(s.tk, s.bannerWindow, 15, 7);
  const std::string rowA = BannerRow(1);
  const std::string rowB = BannerRow(9);
  for (int i = 0; i < 12; ++i) {
    WinPrintLine(s.tk, s.bannerWindow, rowA);
    WinPrintLine(s.tk, s.bannerWindow, rowB);
  }
  WinRefresh(s.tk);
}

void DrawTitleBox(Session& s) {
  OpenWindow(s.tk, 4, 30, 10, 1, 13, 30, s.titleBox, s.fileError);
  WinSetFrame(s.tk, s.titleBox, 1, 7, 5);
  WinSetTitle(s.tk, s.titleBox, kBoxTitle, 14, 5);
  WinSetShadow(s.tk, s.titleBox, kShadow, 8, 0);
  WinSetColor(s.tk, s.titleBox, 15, 5);
  WinClear(s.tk, s.titleBox);
  WinLocate(s.tk, s.titleBox, 2, 6);
  WinPrint(s.tk, s.titleBox, std::string(kCreditPrefix) + std::string(s.credit));
  WinLocate(s.tk, s.titleBox, 3, 3);
  WinPrint(s.tk, s.titleBox, kBoxLine2);
  WinLocate(s.tk, s.titleBox, 4, 2);
  WinPrint(s.tk, s.titleBox, kBoxLine3);
  WinRefresh(s.tk);
}

void SlideTo(Session& s, int column) {
  WinMove(s.tk, s.titleBox, 10, column);
  WinRefresh(s.tk);
  s.pc.Wait(kSlideStepMs);
}

// Slides the box right as far as it goes and back to columns 25 to 54.
void Slide(Session& s) {
  for (int c = 1; c <= 54; ++c) SlideTo(s, c);
  s.pc.Tone(1000, 1);
  for (int c = 54; c >= 25; --c) SlideTo(s, c);
  s.pc.Tone(1500, 1);
}

void DrawNameWindow(Session& s) {
  OpenWindow(s.tk, 3, 21, 19, 7, 21, 27, s.nameWindow, s.fileError);
  WinSetFrame(s.tk, s.nameWindow, 1, 7, 1);
  WinSetTitle(s.tk, s.nameWindow, "", 7, 1);
  WinSetShadow(s.tk, s.nameWindow, kShadow, 8, 0);
  WinSetColor(s.tk, s.nameWindow, 7, 1);
  WinClear(s.tk, s.nameWindow);
  WinSetColor(s.tk, s.nameWindow, 14, 1);
  WinLocate(s.tk, s.nameWindow, 1, 2);
  WinPrint(s.tk, s.nameWindow, "Yardım için ===>  ?"_cp);
  WinSetColor(s.tk, s.nameWindow, 3, 1);
  WinLocate(s.tk, s.nameWindow, 3, 2);
  WinPrint(s.tk, s.nameWindow, "DOSYA ADI :");
  WinRefresh(s.tk);
}

bool NameAccepted(const std::string& name) {
  return !name.empty() && name.find('.') == std::string::npos;
}

}  // namespace

Step TitleScreen(Session& s) {
  InitWindows(s.tk, 25, 80, s.fileError);
  DrawBanner(s);
  DrawTitleBox(s);
  Slide(s);
  DrawNameWindow(s);
  return Step::kPromptLoop;
}

Step PromptLoop(Session& s) {
  for (;;) {
    WinSetColor(s.tk, s.nameWindow, 7, 1);
    WinLocate(s.tk, s.nameWindow, 3, 13);
    const std::string endKeys = "\r\x1b" + s.helpKey;
    WindowInput(s.tk, s.nameWindow, "", endKeys, s.downKey, 8, s.outputName, s.key);
    if (s.key == "\x1b") {
      s.exitReturn = ExitReturn::kPrompt;
      return Step::kExitQuestion;
    }
    if (s.key == s.helpKey) return Step::kHelpPage;
    if (NameAccepted(s.outputName)) break;
    s.pc.Tone(50, 5);
    s.outputName.clear();
    WinLocate(s.tk, s.nameWindow, 3, 13);
    WinPrint(s.tk, s.nameWindow, std::string(8, ' '));
  }
  WinClose(s.tk, s.nameWindow);
  WinClose(s.tk, s.titleBox);
  WinClose(s.tk, s.bannerWindow);
  return Step::kStartEditor;
}

}  // namespace editor
