// DOS's packed date and time stamps (FileStamp) made from their fields and
// read back. Packing checks no field: one out of its range runs into the
// next, as the arithmetic of DOS programs does.
#pragma once

#include <cstdint>

namespace pc {

// The years a DOS date can hold.
inline constexpr int kFirstDosYear = 1980;
inline constexpr int kLastDosYear = kFirstDosYear + 127;

struct DosDate {
  int year = kFirstDosYear;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  friend bool operator==(const DosDate&, const DosDate&) = default;
};

// A DOS time keeps the seconds in steps of two.
struct DosTime {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  friend bool operator==(const DosTime&, const DosTime&) = default;
};

// Bits 15-9 year - 1980, 8-5 month, 4-0 day.
constexpr std::uint16_t PackDate(DosDate d) {
  return static_cast<std::uint16_t>((d.year - kFirstDosYear) * 512 + d.month * 32 + d.day);
}

// Bits 15-11 hours, 10-5 minutes, 4-0 seconds / 2.
constexpr std::uint16_t PackTime(DosTime t) {
  return static_cast<std::uint16_t>(t.hours * 2048 + t.minutes * 32 + t.seconds / 2);
}

constexpr DosDate UnpackDate(std::uint16_t date) {
  return {kFirstDosYear + (date >> 9), (date >> 5) & 0x0F, date & 0x1F};
}

constexpr DosTime UnpackTime(std::uint16_t time) { return {time >> 11, (time >> 5) & 0x3F, (time & 0x1F) * 2}; }

}  // namespace pc
