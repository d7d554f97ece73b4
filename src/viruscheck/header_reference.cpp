#include "viruscheck/header_reference.h"

namespace viruscheck {

namespace {

// Reserved for the 32 digits. Right after linking, the build finds this
// place-holder in the executable and writes the file's own first 16 bytes
// over it in hexadecimal (cmake/header_reference.cmake, which knows the same
// text). It is read through volatile so that the compiler never uses the
// place-holder in its place.
const volatile char kReferenceSlot[] = "<dorvekap header reference slot>";
static_assert(sizeof kReferenceSlot == 2 * kHeaderBytes + 1);

}  // namespace

HeaderDigits HeaderReference() {
  HeaderDigits digits{};
  for (std::size_t i = 0; i < digits.size(); ++i) digits[i] = kReferenceSlot[i];
  return digits;
}

}  // namespace viruscheck
