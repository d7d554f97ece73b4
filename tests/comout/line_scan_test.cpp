// The rest of a text counted without decoding it, against a byte-by-byte
// model, with line ends and shown bytes at every place a block of the
// vector code may cut.
#include "comout/line_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace comout {
namespace {

std::int64_t ModelLineEnds(const std::string& bytes) {
  std::int64_t ends = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') ++ends;
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) ++ends;
  }
  return ends;
}

bool Shows(char c) { return std::string_view(" \t\r\n\0", 5).find(c) == std::string_view::npos; }

TEST(LineScan, CountsAndFindsAsTheBytesSay) {
  const struct {
    std::string bytes;
    std::int64_t ends;
    std::size_t first;
    std::size_t last;
  } cases[] = {
      {"", 0, std::string::npos, std::string::npos},
      {"x", 0, 0, 0},
      {"\n\r\r\n", 3, std::string::npos, std::string::npos},
      {std::string(" \t\0\r", 4), 1, std::string::npos, std::string::npos},
      {"a\rb\r\nc\n\r", 4, 0, 5},
      {"\xC4\xB1\r", 1, 0, 1},  // the bytes of a UTF-8 letter show
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LineEnds(c.bytes), c.ends) << c.bytes;
    EXPECT_EQ(FirstShowing(c.bytes), c.first) << c.bytes;
    EXPECT_EQ(LastShowing(c.bytes), c.last) << c.bytes;
  }
}

// Texts of every length up to a few blocks, mostly blank, with line ends of
// every kind anywhere.
TEST(LineScan, AgreesWithTheModelWhereverABlockCuts) {
  std::mt19937 random(2024);
  const std::string alphabet("\n\r\r\n  \t\0x\xC4", 11);
  for (int round = 0; round < 3000; ++round) {
    const std::size_t size = random() % 700;
    // Some texts show one byte at most, so that the search runs long.
    const bool sparse = round % 3 == 0;
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) {
      char c = alphabet[random() % alphabet.size()];
      if (sparse && Shows(c)) c = random() % 200 == 0 ? 'y' : ' ';
      bytes += c;
    }
    std::size_t first = std::string::npos;
    std::size_t last = std::string::npos;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (!Shows(bytes[i])) continue;
      if (first == std::string::npos) first = i;
      last = i;
    }
    ASSERT_EQ(LineEnds(bytes), ModelLineEnds(bytes)) << round;
    ASSERT_EQ(FirstShowing(bytes), first) << round;
    ASSERT_EQ(LastShowing(bytes), last) << round;
  }
}

}  // namespace
}  // namespace comout
