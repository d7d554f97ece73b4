#include "viruscheck/fingerprint.h"

#include <cstdint>
#include <string_view>

#include "pc/dos.h"
#include "viruscheck/file_search.h"

namespace viruscheck {

namespace {

constexpr std::size_t kMarkerLength = 30;
constexpr std::string_view kPlaceholder = "<dorvekap fingerprint goes here>";

// A marker, then the slot for the 32 digits. After every link, and again
// over the installed file, the build finds the marker in the executable
// and writes the fingerprint into the slot (cmake/fingerprint.cmake, which
// knows the same texts). Read through volatile, so that the compiler never
// uses the place-holder in place of the digits nor puts a second copy of
// the marker into the file.
const volatile char kMarkedSlot[] = "<dorvekap fingerprint follows>" "<dorvekap fingerprint goes here>";
static_assert(sizeof kMarkedSlot == kMarkerLength + kPlaceholder.size() + 1);
static_assert(kPlaceholder.size() == HeaderDigits{}.size());

// Each byte as two upper-case hexadecimal digits, in order.
HeaderDigits HexDigits(const unsigned char* bytes) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  HeaderDigits text{};
  for (std::size_t i = 0; i < kFingerprintBytes; ++i) {
    text[2 * i] = kDigits[bytes[i] >> 4];
    text[2 * i + 1] = kDigits[bytes[i] & 0x0F];
  }
  return text;
}

// Puts the place-holder over those bytes of the slot (at 0-based offset
// slot) that lie in the chunk of got bytes from 0-based offset start.
void CoverSlot(Chunk& chunk, std::int64_t start, int got, std::int64_t slot) {
  for (std::size_t i = 0; i < kPlaceholder.size(); ++i) {
    const std::int64_t at = slot + static_cast<std::int64_t>(i) - start;
    if (at >= 0 && at < got) chunk[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(kPlaceholder[i]);
  }
}

}  // namespace

HeaderDigits HeaderReference() {
  HeaderDigits digits{};
  for (std::size_t i = 0; i < digits.size(); ++i) digits[i] = kMarkedSlot[kMarkerLength + i];
  return digits;
}

int Fingerprint(const host::Sodium& sodium, shell::ByteFile& file, HeaderDigits& digits) {
  // The library asks to be set up first; only a lock can fail in it.
  if (sodium.sodium_init() < 0) return pc::doserr::kOutOfMemory;
  std::uint64_t length = 0;
  int error = 0;
  file.Length(length, error);
  if (error != 0) return error;

  std::array<char, kMarkerLength> marker{};
  for (std::size_t i = 0; i < marker.size(); ++i) marker[i] = kMarkedSlot[i];
  Chunk chunk{};
  std::int64_t position = 0;
  std::int64_t slot = -1;  // 0-based offset of the slot; -1 without a marker
  switch (FindInFile(file, length, {marker.data(), marker.size()}, chunk, position, error)) {
    case Found::kReadError: return error;
    case Found::kFound: slot = position - 1 + static_cast<std::int64_t>(kMarkerLength); break;
    case Found::kNotFound: break;
  }

  crypto_hash_sha256_state state;
  sodium.crypto_hash_sha256_init(&state);
  std::int64_t start = 0;
  file.SetPosition(1, error);
  while (error == 0) {
    int got = 0;
    file.Read(chunk.data(), kChunkSize, got, error);
    if (error != 0 || got == 0) break;
    if (slot >= 0) CoverSlot(chunk, start, got, slot);
    sodium.crypto_hash_sha256_update(&state, chunk.data(), static_cast<unsigned long long>(got));
    start += got;
  }
  if (error != 0) return error;
  std::array<unsigned char, crypto_hash_sha256_BYTES> hash{};
  sodium.crypto_hash_sha256_final(&state, hash.data());
  digits = HexDigits(hash.data());
  return 0;
}

}  // namespace viruscheck
