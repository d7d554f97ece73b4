/*
 * Types each answer only once its prompt shows, and returns the first wait that fails.
 */
#include "e2e/editor_save.h"

#include <string>

namespace e2e {

testing::AssertionResult SaveInTheEditor(support::BinaryRun& run, std::string_view name) {
  if (auto shown = run.WaitFor("DOSYA ADI :"); !shown) return shown;
  run.Type(std::string(name) + "\r");
  if (auto shown = run.WaitFor("1. SAYFA"); !shown) return shown;
  run.Type("\x1b[A\r");
  if (auto shown = run.WaitFor("YAZILSIN MI"); !shown) return shown;
  run.Type("\r");
  // Success means the last Enter was sent; the write may still be under way.
  return testing::AssertionSuccess();
}

}  // namespace e2e
