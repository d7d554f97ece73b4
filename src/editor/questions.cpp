#include "editor/questions.h"

#include <cstdint>

#include "platform/cp857.h"
#include "shell/summary.h"
#include "window/VWSQ.h"
#include "window/window_output.h"
#include "window/window_table.h"

namespace editor {

namespace {

using namespace window;

constexpr std::string_view kSaveText = " YAZILSIN MI ? ";
constexpr std::string_view kExitText = " DOS'a çıkış ? "_cp;

bool IsExtended(const std::string& key, std::uint8_t scanCode) {
  return key.size() == 2 && key[0] == '\0' && static_cast<std::uint8_t>(key[1]) == scanCode;
}

void OpenQuestion(Session& s, int& handle) {
  OpenWindow(s.tk, 3, 18, 17, 32, 19, 49, handle, s.fileError);
}

// The selected button in 0 on 7, the other in 7 on 4.
void DrawButtons(Session& s, int handle, bool choiceYes) {
  WinSetColor(s.tk, handle, choiceYes ? 0 : 7, choiceYes ? 7 : 4);
  WinLocate(s.tk, handle, 3, 2);
  WinPrintLine(s.tk, handle, " EVET ");
  WinSetColor(s.tk, handle, choiceYes ? 7 : 0, choiceYes ? 4 : 7);
  WinLocate(s.tk, handle, 3, 10);
  WinPrint(s.tk, handle, " HAYIR ");
}

void DrawQuestion(Session& s, int handle, std::string_view question) {
  WinSetFrame(s.tk, handle, 2, 0, 4);
  WinSetTitle(s.tk, handle, "", 7, 4);
  WinSetShadow(s.tk, handle, "\xFF", 8, 0);
  WinSetColor(s.tk, handle, 7, 4);
  WinClear(s.tk, handle);
  WinSetColor(s.tk, handle, 7, 4);
  WinLocate(s.tk, handle, 1, 3);
  WinPrintLine(s.tk, handle, question);
  DrawButtons(s, handle, true);
  WinRefresh(s.tk);
}

// Polls keys until one decides; true for " EVET ". Left and Right move the
// selection, Enter takes it, Esc is always " HAYIR ".
bool AnswerIsYes(Session& s, int handle) {
  bool choiceYes = true;
  for (;;) {
    s.key = s.pc.PollKey();
    if (s.key == "\x1b" || (s.key == "\r" && !choiceYes)) return false;
    if (s.key == "\r") return true;
    const bool left = IsExtended(s.key, platform::scan::kLeft);
    const bool right = IsExtended(s.key, platform::scan::kRight);
    if ((left && !choiceYes) || (right && choiceYes)) {
      choiceYes = left;
      DrawButtons(s, handle, choiceYes);
      WinRefresh(s.tk);
    }
  }
}

// The move from page 4 to page 1: the working page is stored as page 4.
Step BackToFirstPage(Session& s) {
  WinClose(s.tk, s.saveQuestion);
  s.currentLine = 1;
  s.currentPage = 1;
  s.previousPage = 4;
  return Step::kShowPage;
}

}  // namespace

Step SaveQuestion(Session& s) {
  OpenQuestion(s, s.saveQuestion);
  if (s.fileError != 0) {
    // The error stays for the writer, which then opens no file and says so.
    s.saveQuestion = 0;  // no window to close on the way back
    s.pc.Beep();
    return Step::kWriteComFile;
  }
  DrawQuestion(s, s.saveQuestion, kSaveText);
  return AnswerIsYes(s, s.saveQuestion) ? Step::kWriteComFile : BackToFirstPage(s);
}

Step ExitQuestion(Session& s) {
  OpenQuestion(s, s.exitQuestion);
  DrawQuestion(s, s.exitQuestion, kExitText);
  if (AnswerIsYes(s, s.exitQuestion)) {
    WinShutdown(s.tk);
    s.console.SetColors(7, 0);
    s.console.Clear();
    shell::CommandSummary(s.console, s.credit);
    return Step::kEnd;
  }
  WinClose(s.tk, s.exitQuestion);
  const ExitReturn back = s.exitReturn;
  s.exitReturn = ExitReturn::kNone;
  return back == ExitReturn::kPrompt ? Step::kPromptLoop : Step::kEditLine;
}

Step SaveFailed(Session& s) {
  while (s.pc.PollKey().empty()) {
  }
  s.fileError = 0;
  return BackToFirstPage(s);
}

}  // namespace editor
