// The fixed bytes at the front of every generated program against hex
// fixtures written apart from the code: a changed byte fails here even on a
// branch of the viewer that no emulated run takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "comout/com_image.h"
#include "comout/convert.h"
#include "comout/viewer_stub.h"
#include "shell/credit.h"
#include "support/files.h"
#include "support/scripted_pc.h"

namespace comout {
namespace {

namespace fs = std::filesystem;

// The bytes of a data/ file of two-digit hex numbers separated by blanks;
// '#' starts a comment that runs to the end of the line.
std::string ReadHex(const std::string& name) {
  std::ifstream in(fs::path(DORVEKAP_TEST_DATA) / name);
  EXPECT_TRUE(in) << "cannot read " << name;
  std::string bytes;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line.substr(0, line.find('#')));
    for (std::string word; words >> word;) {
      const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
      if (word.size() != 2 || !hex(word[0]) || !hex(word[1])) {
        ADD_FAILURE() << name << ": \"" << word << "\" is not a two-digit hex byte";
        continue;
      }
      bytes += static_cast<char>(std::stoi(word, nullptr, 16));
    }
  }
  return bytes;
}

// Equal byte strings, or the first offset where they part.
testing::AssertionResult SameBytes(std::string_view actual, std::string_view expected) {
  const std::size_t size = std::min(actual.size(), expected.size());
  std::size_t at = 0;
  while (at < size && actual[at] == expected[at]) ++at;
  if (at == size && actual.size() == expected.size()) return testing::AssertionSuccess();
  char where[80];
  if (at == size) {
    std::snprintf(where, sizeof where, "%zu bytes where %zu were expected", actual.size(), expected.size());
  } else {
    std::snprintf(where, sizeof where, "byte 0x%03zX is %02X, not %02X", at,
                  static_cast<unsigned char>(actual[at]), static_cast<unsigned char>(expected[at]));
  }
  return testing::AssertionFailure() << where;
}

TEST(FixedBytes, StubAndStatusLineAreTheFixtures) {
  const std::string stub = ReadHex("viewer_stub.hex");
  const std::string status = ReadHex("status_line.hex");
  ASSERT_EQ(stub.size(), 438u);
  ASSERT_EQ(status.size(), 80u);
  EXPECT_TRUE(SameBytes(ViewerStub(), stub));
  EXPECT_TRUE(SameBytes(Bytes(BuildStatusLine(shell::BuildCreditText())), status));
}

TEST(FixedBytes, ConversionWritesTheStubAndStatusLineFirst) {
  support::TempDir dir;
  ASSERT_TRUE(support::WriteFile(dir / "IN.TXT", "one line\r\n"));
  support::ScriptedPc pc(dir.path());
  shell::Console console(pc);
  shell::ArgList args;
  args(1) = "/C";
  args(2) = "IN.TXT";
  ConvertTextFile(console, pc.dos(), args, shell::BuildCreditText());
  const std::string program = support::ReadFile(dir / "IN.COM");
  ASSERT_EQ(program.size(), 8518u);
  EXPECT_TRUE(SameBytes(std::string_view(program).substr(0, 518),
                        ReadHex("viewer_stub.hex") + ReadHex("status_line.hex")));
}

}  // namespace
}  // namespace comout
