// What TERM and NO_COLOR make the real binary draw, on a pseudo-terminal.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/binary_run.h"
#include "support/files.h"

namespace e2e {
namespace {

// A null term unsets TERM, while "" sets it to nothing; both must be treated like "dumb". Each
// value is tried without arguments, which must fail with status 2, and with /?, which must still
// succeed.
TEST(TerminalEnv, WithoutCursorAddressingTheInteractiveModeSaysSoAndTheOthersWritePlainText) {
  for (const char* term : {static_cast<const char*>(nullptr), "dumb", ""}) {
    SCOPED_TRACE(term == nullptr ? "TERM unset" : "TERM=" + std::string(term));
    support::TempDir dir;
    support::BinaryRun interactive({.dir = dir.path(), .env = {{"TERM", term}}, .pty = support::PtySize{}});
    ASSERT_TRUE(interactive.WaitForExit(2));
    // Compared whole, so an escape sequence before or after the message fails too.
    EXPECT_EQ(interactive.output().terminal, "dorvekap: a terminal that can place the cursor is needed (TERM)\r\n");

    support::BinaryRun summary(
        {.args = {"/?"}, .dir = dir.path(), .env = {{"TERM", term}}, .pty = support::PtySize{}});
    ASSERT_TRUE(summary.WaitForExit(0));
    EXPECT_EQ(summary.output().terminal.find('\x1b'), std::string::npos);
    EXPECT_NE(summary.output().terminal.find("Komutlar:\r\n"), std::string::npos);
  }
}

// Whether every SGR sequence in the bytes sets only bold, blink, reverse or
// the reset: no colour.
bool OnlyMonochromeAttributes(std::string_view bytes) {
  for (std::size_t at = bytes.find("\x1b["); at != std::string_view::npos; at = bytes.find("\x1b[", at + 1)) {
    // Steps over parameter and intermediate bytes to the final byte, which names the sequence; one
    // cut off by the end of the output is skipped.
    std::size_t end = at + 2;
    while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x3F) ++end;
    if (end == bytes.size() || bytes[end] != 'm') continue;
    // Looks at characters, not numbers: "0;1;7" passes, "0;31" fails at its '3', and an empty
    // list, a reset, passes.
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
    support::BinaryRun p(
        {.args = {"/?"}, .dir = dir.path(), .env = {{"NO_COLOR", noColor}}, .pty = support::PtySize{}});
    ASSERT_TRUE(p.WaitForExit(0));
    EXPECT_NE(p.output().terminal.find("Komutlar:"), std::string::npos);
    // An empty NO_COLOR counts as unset, so colour must appear then; this also shows that the
    // check can fail.
    EXPECT_EQ(OnlyMonochromeAttributes(p.output().terminal), *noColor != '\0');
  }
}

}  // namespace
}  // namespace e2e
