/*
 * Failure messages take one of two routes here: ShowMessage prints one on the console in the shape
 * its form asks for, while MessageLine gives only the text, so that another screen can place it.
 * Both build a code's digits through the same helpers, so the two agree. OpenScreen prints nothing
 * itself; it turns the host's answer into an Outcome for the caller to return.
 */
#include "shell/report.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "host/library.h"
#include "pc/ascii_case.h"

namespace shell {

namespace {

// " 5 " (a blank where a minus sign would go), or "5" in upper-case
// hexadecimal.
std::string Code(const Message& message) {
  if (message.form == MessageForm::kHexCode) return Hexadecimal(static_cast<unsigned>(message.code));
  return Console::NumberText(message.code);
}

bool HasCode(const Message& message) {
  return message.form == MessageForm::kDecimalCode || message.form == MessageForm::kHexCode;
}

}  // namespace

// Pads but never cuts: 10 with 4 digits gives "000A", while 31 with 1 digit stays "1F". The
// buffer's 8 characters hold the largest 32-bit value, and as to_chars writes no terminating null,
// the text is bounded by the end pointer it returns.
std::string Hexadecimal(unsigned value, int digits) {
  std::array<char, 8> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, 16).ptr;
  const std::string text = pc::AsciiUpper(std::string_view(buffer.data(), end));
  return std::string(static_cast<std::size_t>(std::max(0, digits - static_cast<int>(text.size()))), '0') + text;
}

std::string MessageLine(const Message& message) {
  std::string line(message.text);
  // The opening parenthesis has to be in the text already, since only the closing one is added: "X
  // (" with decimal code 5 becomes "X ( 5 )".
  if (HasCode(message)) line += Code(message) + ")";
  return line;
}

void ShowMessage(Console& console, const Message& message) {
  switch (message.form) {
    case MessageForm::kRefusal:
    case MessageForm::kNotice:
      console.PrintLine();
      console.PrintLine(message.text);
      console.Beep();
      if (message.form == MessageForm::kNotice) console.PrintLine();
      return;
    case MessageForm::kDecimalCode:
    case MessageForm::kHexCode:
      // Only the code forms choose their colours; the other forms print in whatever the console
      // has set.
      console.SetColors(style::kPlain);
      console.PrintLine(MessageLine(message));
      console.Beep();
      return;
    case MessageForm::kLine:
      console.PrintLine(message.text);
      return;
  }
}

// An empty result means the screen is open and the run goes on; any Outcome ends it.
std::optional<Outcome> OpenScreen(host::Host& host) {
  switch (host.OpenScreen()) {
    case host::ScreenGate::kOpen: return std::nullopt;
    case host::ScreenGate::kNoTerminal:
      return Outcome::With(Outcome::Kind::kCannotRun,
                           Diagnostic{.text = N_("a terminal is needed: standard input and output are not both one")});
    case host::ScreenGate::kNoCursor:
      return Outcome::With(Outcome::Kind::kCannotRun,
                           Diagnostic{.text = N_("a terminal that can place the cursor is needed (TERM)")});
    case host::ScreenGate::kNoTerminfo: return Outcome::Failed(CannotLoad(host::kTerminfoLibrary));
    case host::ScreenGate::kGaveUp: break;
  }
  // Given up at the size message: the window never had room for it, and
  // the message stays.
  return Outcome::Screen(Outcome::Kind::kCannotRun);
}

}  // namespace shell
