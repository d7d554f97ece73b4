// What TERM makes the real binary draw, on a pseudo-terminal.
#include <gtest/gtest.h>

#include <string>

#include "e2e/pty_program.h"
#include "support/files.h"

namespace e2e {
namespace {

TEST(TerminalEnv, WithoutCursorAddressingTheInteractiveModeSaysSoAndTheOthersWritePlainText) {
  for (const char* term : {static_cast<const char*>(nullptr), "dumb", ""}) {
    SCOPED_TRACE(term == nullptr ? "TERM unset" : "TERM=" + std::string(term));
    support::TempDir dir;
    PtyProgram interactive(dir.path(), {.env = {{"TERM", term}}});
    ASSERT_TRUE(interactive.WaitForExit(PtyProgram::kAnyExit));
    EXPECT_EQ(interactive.output(), "Etkileşimli kip imleci yerleştirebilen bir terminal ister (TERM).\r\n");

    PtyProgram summary(dir.path(), {.args = {"/?"}, .env = {{"TERM", term}}});
    ASSERT_TRUE(summary.WaitForExit(0));
    EXPECT_EQ(summary.output().find('\x1b'), std::string::npos);
    EXPECT_NE(summary.output().find("Komutlar:\r\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace e2e
