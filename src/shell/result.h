// The one result type of the code beyond the DOS program's own modules: a
// value, or the message that says why there is none.
#pragma once

#include <utility>
#include <variant>

#include "shell/diagnostic.h"

namespace shell {

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : held_(std::move(value)) {}  // NOLINT: a value converts
  Result(Diagnostic failure) : held_(std::move(failure)) {}  // NOLINT: a failure converts

  bool ok() const { return held_.index() == 0; }
  T& value() { return std::get<0>(held_); }
  const T& value() const { return std::get<0>(held_); }
  const Diagnostic& failure() const { return std::get<1>(held_); }
  Diagnostic& failure() { return std::get<1>(held_); }

 private:
  std::variant<T, Diagnostic> held_;
};

// A result without a value: done, or why not.
struct Done {};
using Status = Result<Done>;

}  // namespace shell
