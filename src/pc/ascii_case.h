// The case of ASCII letters, whatever the locale: a Turkish one has other
// cases for i and I. Every other byte stays as it is, so CP857 text keeps
// its accented letters (their case is Cp857Fold's, in pc/cp857.h).
#pragma once

#include <string>
#include <string_view>

namespace pc {

inline std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

inline std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace pc
