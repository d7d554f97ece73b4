#include "editor/questions.h"

#include <string>

#include "editor/page_editor.h"
#include "editor/session.h"
#include "pc/cp857.h"
#include "shell/console.h"
#include "shell/report.h"
#include "window/window_output.h"
#include "window/window_table.h"

namespace editor {

namespace {

using namespace window;

constexpr std::string_view kSaveText = " YAZILSIN MI ? ";
constexpr std::string_view kExitText = " DOS'a çıkış ? "_cp;
constexpr std::string_view kPressAKey = "Devam etmek için bir tuşa basın."_cp;

// One question window while it is open: its handle and the selected button.
struct Question {
  int window = kNoWindow;
  bool choiceYes = true;
};

Question OpenQuestion(Session& s) { return {OpenScreenWindow(s, 3, 18, 17, 32, 19, 49), true}; }

void DrawButtons(Session& s, const Question& q) {
  SetColors(s, q.window, q.choiceYes ? style::kSelectedButton : style::kOtherButton);
  WinLocate(s.tk, q.window, 3, 2);
  WinPrintLine(s.tk, q.window, " EVET ");
  SetColors(s, q.window, q.choiceYes ? style::kOtherButton : style::kSelectedButton);
  WinLocate(s.tk, q.window, 3, 10);
  WinPrint(s.tk, q.window, " HAYIR ");
}

void DrawQuestion(Session& s, const Question& q, std::string_view text) {
  FrameBox(s, q.window, style::kQuestionBox, "");
  WinLocate(s.tk, q.window, 1, 3);
  WinPrintLine(s.tk, q.window, text);
  DrawButtons(s, q);
  WinRefresh(s.tk);
}

// Polls keys until one decides; true for " EVET ". Left and Right move the
// selection, Enter takes it, Esc is always " HAYIR ".
bool AnswerIsYes(Session& s, Question& q) {
  for (;;) {
    const std::string key = s.pc.PollKey();
    if (key == pc::kEscKey || (key == pc::kEnterKey && !q.choiceYes)) return false;
    if (key == pc::kEnterKey) return true;
    const bool left = pc::IsExtendedKey(key, pc::scan::kLeft);
    const bool right = pc::IsExtendedKey(key, pc::scan::kRight);
    if ((left && !q.choiceYes) || (right && q.choiceYes)) {
      q.choiceYes = left;
      DrawButtons(s, q);
      WinRefresh(s.tk);
    }
  }
}

// The failure box: the message on its first row, the request for a key on
// its last, in white on red in the middle of the screen.
constexpr int kBoxCols = 40;

std::string Centred(std::string_view text) {
  const std::size_t pad = text.size() < kBoxCols ? (kBoxCols - text.size()) / 2 : 0;
  return std::string(pad, ' ') + std::string(text);
}

// Without a window to show the box in, the console writes the two lines
// into the middle of the screen.
void ShowWithoutWindow(Session& s, const std::string& line) {
  shell::Console console(s.pc);
  console.SetColors(style::kFailedSaveBox.text.fg, style::kFailedSaveBox.text.bg);
  console.Locate(12, 21);
  console.Print(Centred(line));
  console.Locate(14, 21);
  console.Print(Centred(kPressAKey));
}

}  // namespace

Step SaveQuestion(Session& s) {
  Question q = OpenQuestion(s);
  if (s.fileError != 0) {
    // The error stays for the writer, which then opens no file and says so.
    s.pc.Beep();
    return Step::kWriteComFile;
  }
  DrawQuestion(s, q, kSaveText);
  const bool yes = AnswerIsYes(s, q);
  // Closed without a refresh: the question stays on the screen while the
  // program is written, and is gone when the screen is drawn again.
  WinClose(s.tk, q.window);
  return yes ? Step::kWriteComFile : BackToFirstPage(s);
}

Step ExitQuestion(Session& s) {
  Question q = OpenQuestion(s);
  DrawQuestion(s, q, kExitText);
  if (AnswerIsYes(s, q)) {
    WinShutdown(s.tk);
    return Step::kLeave;
  }
  WinClose(s.tk, q.window);
  const ExitReturn back = s.exitReturn;
  s.exitReturn = ExitReturn::kNone;
  return back == ExitReturn::kPrompt ? Step::kPromptLoop : Step::kEditLine;
}

Step SaveFailed(Session& s, const shell::Message& message) {
  s.saveFailed = true;
  const std::string line = shell::MessageLine(message);
  const int box = OpenScreenWindow(s, 3, kBoxCols, 12, 21, 14, 60);
  if (box == kNoWindow) {
    ShowWithoutWindow(s, line);
  } else {
    FrameBox(s, box, style::kFailedSaveBox, "");
    WinLocate(s.tk, box, 1, 1);
    WinPrint(s.tk, box, Centred(line));
    WinLocate(s.tk, box, 3, 1);
    WinPrint(s.tk, box, Centred(kPressAKey));
    WinRefresh(s.tk);
  }
  s.pc.Beep();
  while (s.pc.PollKey().empty()) {
  }
  WinClose(s.tk, box);
  return BackToFirstPage(s);
}

}  // namespace editor
