#include "comout/line_scan.h"

#include <algorithm>
#include <cstring>

namespace comout {

namespace {

// 16 bytes at once, in a vector register of the machine (SSE2 on x86-64)
// as GCC and Clang give it.
using Lanes = unsigned char __attribute__((vector_size(16)));
constexpr std::size_t kLanes = sizeof(Lanes);
// A lane counts at most one byte a step: its count fits a byte for 255.
constexpr int kStepsPerSum = 255;

Lanes Load(const char* bytes) {
  Lanes lanes;
  std::memcpy(&lanes, bytes, kLanes);
  return lanes;
}

// Each lane all ones where a byte shows nothing on a page.
Lanes ShowsNothing(Lanes b) {
  return static_cast<Lanes>((b == ' ') | (b == '\t') | (b == '\0') | (b == '\r') | (b == '\n'));
}

bool AllSet(Lanes lanes) {
  std::uint64_t words[kLanes / 8];
  std::memcpy(words, &lanes, kLanes);
  return std::all_of(std::begin(words), std::end(words), [](std::uint64_t w) { return w == ~std::uint64_t{0}; });
}

std::int64_t Sum(Lanes sums) {
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < kLanes; ++i) sum += sums[i];
  return sum;
}

// The line ends of the bytes up to a multiple of kLanes from `at`, which
// moves past them; withCr counts the CR of a CR LF and a lone CR too, each
// looking at the byte after it, which must be there.
template <bool withCr>
std::int64_t LaneLineEnds(std::string_view bytes, std::size_t& at) {
  std::int64_t ends = 0;
  const std::size_t room = withCr ? 1 : 0;
  while (bytes.size() - at >= kLanes + room) {
    Lanes sums{};
    for (int step = 0; step < kStepsPerSum && bytes.size() - at >= kLanes + room; ++step, at += kLanes) {
      const Lanes b = Load(bytes.data() + at);
      // A true comparison gives all ones, minus one.
      sums -= static_cast<Lanes>(b == '\n');
      if constexpr (withCr) {
        const Lanes cr = static_cast<Lanes>(b == '\r');
        sums -= cr & ~static_cast<Lanes>(Load(bytes.data() + at + 1) == '\n');
      }
    }
    ends += Sum(sums);
  }
  return ends;
}

}  // namespace

bool ShowsNothing(char byte) { return byte == ' ' || byte == '\t' || byte == '\0' || byte == '\r' || byte == '\n'; }

std::int64_t LineEnds(std::string_view bytes) {
  std::size_t at = 0;
  const bool withCr = std::memchr(bytes.data(), '\r', bytes.size()) != nullptr;
  std::int64_t ends = withCr ? LaneLineEnds<true>(bytes, at) : LaneLineEnds<false>(bytes, at);
  for (; at < bytes.size(); ++at) {
    if (bytes[at] == '\n' || (bytes[at] == '\r' && (at + 1 == bytes.size() || bytes[at + 1] != '\n'))) ++ends;
  }
  return ends;
}

std::size_t FirstShowing(std::string_view bytes) {
  std::size_t at = 0;
  while (bytes.size() - at >= kLanes && AllSet(ShowsNothing(Load(bytes.data() + at)))) at += kLanes;
  for (; at < bytes.size(); ++at) {
    if (!ShowsNothing(bytes[at])) return at;
  }
  return std::string_view::npos;
}

std::size_t LastShowing(std::string_view bytes) {
  std::size_t end = bytes.size();
  while (end >= kLanes && AllSet(ShowsNothing(Load(bytes.data() + end - kLanes)))) end -= kLanes;
  while (end > 0) {
    if (!ShowsNothing(bytes[--end])) return end;
  }
  return std::string_view::npos;
}

}  // namespace comout
