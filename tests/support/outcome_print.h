// How a test failure shows an outcome: its kind, message, diagnostic, file
// and warnings.
#pragma once

#include <ostream>

#include "host/host_text.h"
#include "shell/outcome.h"

namespace shell {

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// type it prints. A null reason and a zero errno are left out.
inline void PrintTo(const Diagnostic& d, std::ostream* os) {
  *os << "{diagnostic \"" << d.text << "\"";
  for (const Argument& a : d.arguments) {
    *os << ", " << (a.kind == Argument::Kind::kCharacter ? "U+" + std::to_string(a.character) : a.bytes);
  }
  if (d.reason != nullptr) *os << ", reason \"" << d.reason << "\"";
  if (d.systemError != 0) *os << ", errno " << d.systemError;
  *os << ", code " << d.code << "}";
}

// The message text is converted from CP857 so that it reads properly in a UTF-8 log; `written`
// goes out as it is. Diagnostic and warnings share the printer above.
inline void PrintTo(const Outcome& o, std::ostream* os) {
  *os << "{kind " << static_cast<int>(o.kind) << ", form " << static_cast<int>(o.message.form) << ", \""
      << host::Cp857TextToUtf8(o.message.text) << "\", code " << o.message.code << ", written \"" << o.written
      << "\"";
  if (o.diagnostic) {
    *os << ", ";
    PrintTo(*o.diagnostic, os);
  }
  for (const Diagnostic& w : o.warnings) {
    *os << ", warning ";
    PrintTo(w, os);
  }
  *os << "}";
}

}  // namespace shell
