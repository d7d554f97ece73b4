// The messages of the Linux commands: a line for standard error (a failure, a
// usage error, a warning) or standard output (what was written). A message
// is an English text, which is also its key in the message catalogue, with
// "%s" where each of its arguments goes ("%2$s" to take them in another
// order), the arguments apart in the host's bytes, and the reason after it.
// The text is the whole sentence, as a translator needs it: a warning's
// begins "warning: ", a usage error's ends pointing to --help. It is put
// into the user's language and charset only where it is written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {
struct Library;
}  // namespace host

namespace shell {

// Marks an English text for the message catalogue (xgettext --keyword=N_);
// it is translated where it is written.
constexpr const char* N_(const char* english) { return english; }

// An English text with a form for one and a form for more, for the
// catalogue (xgettext --keyword=NP_:1,2).
struct PluralText {
  const char* one;
  const char* many;
};
constexpr PluralText NP_(const char* one, const char* many) { return {one, many}; }

struct Argument {
  enum class Kind : std::uint8_t {
    kQuoted,     // a name within a sentence: always in quotes
    kName,       // a name that stands alone: quoted when it must be
    kText,       // ASCII text that the program made, such as a number
    kCharacter,  // a character of a text: its code and, if it prints, itself
  };
  Kind kind = Kind::kText;
  std::string bytes;  // the name as the shell passed it, or the text
  char32_t character = 0;

  static Argument Quoted(std::string_view name) { return {Kind::kQuoted, std::string(name)}; }
  static Argument Name(std::string_view name) { return {Kind::kName, std::string(name)}; }
  static Argument Text(std::string_view text) { return {Kind::kText, std::string(text)}; }
  static Argument Number(long long n) { return {Kind::kText, std::to_string(n)}; }
  static Argument Character(char32_t c) { return {Kind::kCharacter, {}, c}; }
  friend bool operator==(const Argument&, const Argument&) = default;
};

struct Diagnostic {
  enum class Kind : std::uint8_t {
    kError,   // "dorvekap: TEXT: REASON (CODE)", a warning too
    kUsage,   // "dorvekap: TEXT"
    kResult,  // "TEXT", on standard output
  };
  Kind kind = Kind::kError;
  const char* text = "";           // English, N_
  std::vector<Argument> arguments = {};
  const char* plural = nullptr;    // English, the text's form for more than one
  unsigned long count = 0;         // what chooses between text and plural
  const char* reason = nullptr;    // English: the program's reason, after ": "
  int systemError = 0;             // an errno value: its text after ": ", unless reason
  int code = 0;                    // a DOS code, as " (2)" at the end, when not 0
  friend bool operator==(const Diagnostic& a, const Diagnostic& b) {
    return std::string_view(a.text) == b.text && a.kind == b.kind && a.arguments == b.arguments &&
           std::string_view(a.plural ? a.plural : "") == (b.plural ? b.plural : "") && a.count == b.count &&
           std::string_view(a.reason ? a.reason : "") == (b.reason ? b.reason : "") &&
           a.systemError == b.systemError && a.code == b.code;
  }
};

// A failure of a file operation: `text` names the file at path, the host's
// error (or what the DOS code means, where there is none) says why.
Diagnostic FileFailure(const char* text, std::string_view path, int code, int systemError);

// The failure of a run that needs a library that cannot be loaded: its
// soname and the package that holds it.
Diagnostic CannotLoad(const host::Library& library);

// A usage error: the text with its arguments, a whole sentence that ends
// "; see: dorvekap --help".
Diagnostic UsageError(const char* text, std::vector<Argument> arguments = {});

// The text with its "%s" (in turn) and "%N$s" (argument N) filled in, "%%"
// as "%".
std::string Filled(std::string_view text, const std::vector<Argument>& arguments);

// The message as one line in the user's language and the locale's charset,
// without its line end.
std::string DiagnosticLine(const Diagnostic& diagnostic);

}  // namespace shell
