// How a test failure shows an outcome: its kind, message, file and warnings.
#pragma once

#include <ostream>

#include "platform/host_text.h"
#include "shell/outcome.h"

namespace shell {

inline void PrintTo(const Outcome& o, std::ostream* os) {
  *os << "{kind " << static_cast<int>(o.kind) << ", form " << static_cast<int>(o.message.form) << ", \""
      << platform::Cp857TextToUtf8(o.message.text) << "\", code " << o.message.code << ", written \"" << o.written
      << "\"" << (o.plain ? ", plain" : "");
  if (o.kind == Outcome::Kind::kRan) *os << ", status " << o.status;
  for (const std::string& w : o.warnings) *os << ", warning \"" << platform::Cp857TextToUtf8(w) << "\"";
  *os << "}";
}

}  // namespace shell
