#include "shell/report.h"

#include <array>
#include <charconv>

namespace shell {

namespace {

// " 5 " (a blank where a minus sign would go), or "5" in upper-case
// hexadecimal.
std::string Code(const Message& message) {
  if (message.form == MessageForm::kHexCode) {
    std::array<char, 16> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), message.code, 16).ptr;
    std::string text(digits.data(), end);
    for (char& c : text) {
      if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
  }
  return Console::NumberText(message.code);
}

bool HasCode(const Message& message) {
  return message.form == MessageForm::kDecimalCode || message.form == MessageForm::kHexCode;
}

}  // namespace

std::string MessageLine(const Message& message) {
  std::string line(message.text);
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
      console.SetColors(7, 0);
      console.PrintLine(MessageLine(message));
      console.Beep();
      return;
    case MessageForm::kLine:
      console.PrintLine(message.text);
      return;
  }
}

}  // namespace shell
