// How a mode's run ended: what it did, or the message that says why it could
// not. Modes return it; the app turns it into the last screen of the run, or
// into lines on standard output and error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/diagnostic.h"

namespace shell {

// The shapes of a failure's message line on the DOS program's console.
enum class MessageForm : std::uint8_t {
  kRefusal,      // an empty line, the text, a beep
  kNotice,       // an empty line, the text, a beep, an empty line
  kDecimalCode,  // in light grey on black: the text, the code as " 5 ", ")", a beep
  kHexCode,      // in light grey on black: the text, the code in hexadecimal, ")", a beep
  kLine,         // the text on a line of its own
};

// A message of the DOS program's screens, in CP857.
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
    kText,       // done: `text` goes to standard output as it stands
    kSent,       // done: the bytes went to the device or pipe named, with no line
    kFailed,     // a name or file refused, or a file not read or written
    kUsage,      // the command line asks for no command there is
    kCannotRun,  // the interactive mode cannot run here
    kChanged,    // /V: the executable changed and no known signature is in it
    kInfected,   // /V: a known signature was found
    kRan,        // another program ran (/D's DOSBox): its exit status is the run's
  };

  Kind kind = Kind::kScreen;
  // Why it failed, on the screen of the DOS program (empty when its own
  // screen says it) ...
  Message message = {};
  // ... or on standard error, as a Linux command says it. A run that has it
  // shows no screen.
  std::optional<Diagnostic> diagnostic = std::nullopt;
  // The file written, as the host names it (the locale's charset).
  std::string written = {};
  // kText: the bytes for standard output as they stand: a text in the
  // locale's charset, or the data a command writes to "-", which is binary
  // where no terminal is to show it (a picture, the screens' bytes).
  std::string text = {};
  bool binary = false;
  // Lines for standard error about a run that did what was asked, such as
  // what did not fit.
  std::vector<Diagnostic> warnings = {};
  // kRan: the exit status of the program that ran.
  int status = 0;
  // What another program that ran wrote, for standard error as it stands,
  // before any message: shown where it failed.
  std::string otherOutput = {};

  static Outcome Summary(std::string written = {}) { return {.kind = Kind::kSummary, .written = std::move(written)}; }
  static Outcome Wrote(std::string written) { return {.kind = Kind::kWrote, .written = std::move(written)}; }
  static Outcome Screen(Kind kind = Kind::kScreen) { return {.kind = kind}; }
  static Outcome Text(std::string text) { return {.kind = Kind::kText, .text = std::move(text)}; }
  static Outcome Sent() { return {.kind = Kind::kSent}; }
  static Outcome Ran(int status) { return {.kind = Kind::kRan, .status = status}; }
  // The outcome with a text for standard output marked as binary data.
  static Outcome AsBinary(Outcome outcome) {
    outcome.binary = outcome.kind == Kind::kText;
    return outcome;
  }
  static Outcome Failed(Message message) { return {.kind = Kind::kFailed, .message = std::move(message)}; }
  static Outcome With(Kind kind, Message message) { return {.kind = kind, .message = std::move(message)}; }
  // A Linux command's failure: kFailed, or kUsage for a usage error.
  static Outcome Failed(Diagnostic diagnostic) {
    const Kind kind = diagnostic.kind == Diagnostic::Kind::kUsage ? Kind::kUsage : Kind::kFailed;
    return {.kind = kind, .diagnostic = std::move(diagnostic)};
  }
  static Outcome With(Kind kind, Diagnostic diagnostic) { return {.kind = kind, .diagnostic = std::move(diagnostic)}; }
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

}  // namespace shell
