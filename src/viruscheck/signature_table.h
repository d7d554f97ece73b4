// The six virus signatures the scan looks for, in the order it searches
// them. The bytes are kept as hexadecimal text, so that this program's own
// file never holds a signature and a scan of it finds none of its own table.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace viruscheck {

inline constexpr std::size_t kSignatureLength = 15;
inline constexpr std::size_t kVirusNameLength = 14;

struct SignatureEntry {
  std::string_view name;  // between asterisks, blanks on the right
  std::string_view hex;   // the signature, two digits per byte in file order
};

inline constexpr std::array<SignatureEntry, 6> SignatureTable = {{
    {"*AUSTRIAN*    ", "EB3B8CC0488EC026832E0300364026"},
    {"*NEW_VIRUS*   ", "E98301E84A0272EC505351521E0657"},
    {"*ACV*         ", "05908D3E24012E8B3602012E313D2E"},
    {"*DIR II*      ", "BC0006FF06EB0431C98ED9C506C100"},
    {"*DARK AVENGER*", "9023121E8CC383C3102E039CFF062E"},
    {"*MUMCU*       ", "33C08ED8C40684008CC11F075B2E89"},
}};

constexpr bool WellFormed(const SignatureEntry& e) {
  if (e.name.size() != kVirusNameLength || e.hex.size() != 2 * kSignatureLength) return false;
  for (const char c : e.hex) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}
static_assert([] {
  for (const auto& e : SignatureTable) {
    if (!WellFormed(e)) return false;
  }
  return true;
}());

}  // namespace viruscheck
