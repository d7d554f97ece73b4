// DOS's packed dates and times: each field in its bits, and back.
#include "pc/dos_date.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace pc {
namespace {

TEST(DosDate, EachFieldTakesItsBitsAndComesBack) {
  const struct {
    DosDate date;
    std::uint16_t packed;
  } dates[] = {
      {{1980, 1, 1}, 0x0021},
      {{2024, 2, 29}, 0x585D},
      {{kLastDosYear, 12, 31}, 0xFF9F},
  };
  for (const auto& d : dates) {
    EXPECT_EQ(PackDate(d.date), d.packed) << d.date.year;
    EXPECT_EQ(UnpackDate(d.packed), d.date) << d.date.year;
  }
  // A day past the month's bits runs into the month.
  EXPECT_EQ(PackDate({2000, 1, 32}), PackDate({2000, 2, 0}));
}

TEST(DosTime, EachFieldTakesItsBitsAndSecondsComeBackEven) {
  const struct {
    DosTime time;
    std::uint16_t packed;
    int secondsBack;
  } times[] = {
      {{0, 0, 0}, 0x0000, 0},
      {{12, 34, 57}, 0x645C, 56},
      {{23, 59, 58}, 0xBF7D, 58},
  };
  for (const auto& t : times) {
    EXPECT_EQ(PackTime(t.time), t.packed) << t.time.hours;
    EXPECT_EQ(UnpackTime(t.packed), (DosTime{t.time.hours, t.time.minutes, t.secondsBack})) << t.time.hours;
  }
}

}  // namespace
}  // namespace pc
