/*
 * Builds the credit text from code page 857 values, so "ö" is the one byte 148 whatever the source
 * file's encoding.
 */
#include "shell/credit.h"

#include <array>

namespace shell {

std::string BuildCreditText() {
  // "Ekran Atölyesi" in CP857.
  constexpr std::array<unsigned char, kCreditLength> kCodes = {
      69, 107, 114, 97, 110, 32, 65, 116, 148, 108, 121, 101, 115, 105};
  std::string text;
  for (const unsigned char code : kCodes) text += static_cast<char>(code);
  return text;
}

}  // namespace shell
