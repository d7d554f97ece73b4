// The editor's save on the terminal of a real run, from the title screen.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "support/binary_run.h"

namespace e2e {

// Types the name at the prompt, then Up from line 1 of page 1 to line 23 of
// page 4, where Enter asks whether to write, and Enter on " EVET ", which
// writes NAME.COM.
testing::AssertionResult SaveInTheEditor(support::BinaryRun& run, std::string_view name);

}  // namespace e2e
