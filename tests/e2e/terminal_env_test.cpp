// What TERM and NO_COLOR make the real binary draw, on a pseudo-terminal.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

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

// Whether every SGR sequence in the bytes sets only bold, blink, reverse or
// the reset: no colour.
bool OnlyMonochromeAttributes(std::string_view bytes) {
  for (std::size_t at = bytes.find("\x1b["); at != std::string_view::npos; at = bytes.find("\x1b[", at + 1)) {
    std::size_t end = at + 2;
    while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x3F) ++end;
    if (end == bytes.size() || bytes[end] != 'm') continue;
    for (const char c : bytes.substr(at + 2, end - at - 2)) {
      if (std::string_view("0157;").find(c) == std::string_view::npos) return false;
    }
  }
  return true;
}

TEST(TerminalEnv, NoColorDrawsInMonochrome) {
  for (const char* noColor : {"1", ""}) {
    SCOPED_TRACE("NO_COLOR=" + std::string(noColor));
    support::TempDir dir;
    PtyProgram p(dir.path(), {.args = {"/?"}, .env = {{"NO_COLOR", noColor}}});
    ASSERT_TRUE(p.WaitForExit(0));
    EXPECT_NE(p.output().find("Komutlar:"), std::string::npos);
    EXPECT_EQ(OnlyMonochromeAttributes(p.output()), *noColor != '\0');
  }
}

}  // namespace
}  // namespace e2e
