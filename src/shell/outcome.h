// How a mode's run ended: what it did, or the message that says why it could
// not. Modes return it; the app turns it into the last screen of the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace shell {

// The shapes of a failure's message line on the console.
enum class MessageForm : std::uint8_t {
  kRefusal,      // an empty line, the text, a beep
  kNotice,       // an empty line, the text, a beep, an empty line
  kDecimalCode,  // in light grey on black: the text, the code as " 5 ", ")", a beep
  kHexCode,      // in light grey on black: the text, the code in hexadecimal, ")", a beep
  kLine,         // the text on a line of its own
};

struct Message {
  Message() = default;
  Message(MessageForm shape, std::string_view line, int dosCode = 0) : form(shape), text(line), code(dosCode) {}

  MessageForm form = MessageForm::kLine;
  std::string text;  // CP857; made at run time when it names what was refused
  int code = 0;      // the DOS code, for the two code forms
  friend bool operator==(const Message&, const Message&) = default;
};

struct Outcome {
  enum class Kind : std::uint8_t {
    kSummary,    // done: the command summary ends the run
    kWrote,      // done: one line names the file written
    kScreen,     // done: the mode's own last screen stays
    kText,       // done: message.text goes to standard output as plain text
    kFailed,     // a name or file refused, or a file not read or written: see message
    kUsage,      // the command line asks for no command there is: see message
    kCannotRun,  // the interactive mode cannot run here: see message, or its screen
    kChanged,    // /V: the executable changed and no known signature is in it
    kInfected,   // /V: a known signature was found
    kRan,        // another program ran (/D's DOSBox): its exit status is the run's
  };

  Kind kind = Kind::kScreen;
  Message message;      // for kFailed
  std::string written;  // the file a mode wrote, when it wrote one
  // A run of a Linux command, or one that ended before any screen: its
  // failure is one line on standard error, with no screen.
  bool plain = false;
  // Lines (CP857) for standard error about a run that did what was asked,
  // such as what did not fit.
  std::vector<std::string> warnings = {};
  int status = 0;  // for kRan

  static Outcome Summary(std::string written = {}) { return {Kind::kSummary, {}, std::move(written)}; }
  static Outcome Wrote(std::string written) { return {Kind::kWrote, {}, std::move(written)}; }
  static Outcome Screen(Kind kind = Kind::kScreen) { return {kind, {}, {}}; }
  static Outcome Failed(Message message) { return {Kind::kFailed, std::move(message), {}}; }
  static Outcome With(Kind kind, Message message) { return {kind, std::move(message), {}}; }
  static Outcome Ran(int status) { return {Kind::kRan, {}, {}, true, {}, status}; }
  // The same outcome, as a plain one.
  Outcome Plain() && {
    plain = true;
    return std::move(*this);
  }
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

}  // namespace shell
