#include "viruscheck/signature_scan.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/cp857.h"
#include "shell/byte_file.h"
#include "viruscheck/program_file.h"
#include "viruscheck/signature_table.h"

namespace viruscheck {

namespace {

constexpr int kChunkSize = 10000;
constexpr int kLength = static_cast<int>(kSignatureLength);
constexpr int kOverlap = kLength - 1;  // each chunk starts this far back in the one before
constexpr std::int64_t kSectorSize = 512;

using Signature = std::array<char, kSignatureLength>;

int HexValue(char digit) { return digit <= '9' ? digit - '0' : digit - 'A' + 10; }

// The signature's bytes, decoded while the program runs.
Signature Decode(std::string_view hex) {
  Signature bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<char>(HexValue(hex[2 * i]) * 16 + HexValue(hex[2 * i + 1]));
  }
  return bytes;
}

enum class Found { kNotFound, kFound, kReadError };

// Looks for one signature from the start of the file. On a find, position
// is the 1-based position of its first byte in the file.
Found Search(shell::ByteFile& file, std::int64_t length, const Signature& signature,
               std::array<std::uint8_t, kChunkSize>& chunk, std::int64_t& position, int& error) {
  const std::string_view wanted(signature.data(), signature.size());
  std::int64_t start = 0;  // 0-based offset of the chunk
  file.SetPosition(1, error);
  while (error == 0 && length - start >= kLength) {
    int got = 0;
    file.Read(chunk.data(), kChunkSize, got, error);
    if (error != 0) break;
    // A file that ends before its length said (it shrank, or is a special
    // file) would make the next chunk start no further on: stop here.
    if (got < kLength) return Found::kNotFound;
    const std::string_view text(reinterpret_cast<const char*>(chunk.data()), static_cast<std::size_t>(got));
    const std::size_t at = text.find(wanted);
    if (at != std::string_view::npos) {
      position = start + static_cast<std::int64_t>(at) + 1;
      return Found::kFound;
    }
    start += got - kOverlap;
    file.SetPosition(static_cast<std::uint32_t>(start + 1), error);
  }
  return error == 0 ? Found::kNotFound : Found::kReadError;
}

}  // namespace

shell::Outcome SignatureScan(shell::Console& console, platform::Dos& dos) {
  shell::ByteFile file(dos);
  if (const int error = OpenProgramFile(file); error != 0) return CannotOpen(error);
  std::uint32_t length = 0;
  int error = 0;
  file.Length(length, error);
  if (error != 0) return CannotRead(error);

  std::array<std::uint8_t, kChunkSize> chunk{};
  for (const SignatureEntry& entry : SignatureTable) {
    console.Print("Araştırılan virüs: "_cp);
    console.Print(entry.name);
    console.Print(" --> ");
    std::int64_t position = 0;
    switch (Search(file, length, Decode(entry.hex), chunk, position, error)) {
      case Found::kNotFound:
        console.PrintLine(" Bulunamadı."_cp);
        continue;
      case Found::kReadError:
        console.PrintLine();  // the message goes on a line of its own
        return CannotRead(error);
      case Found::kFound:
        console.SetColors(31, 0);
        console.Print(" BULUNDU!");
        console.SetColors(7, 0);
        console.Print("  RelatifSektör:"_cp);
        console.PrintNumberLine(static_cast<long>(position / kSectorSize));
        console.PrintLine();
        console.Beep();
        console.Beep();
        return shell::Outcome::Screen(shell::Outcome::Kind::kInfected);
    }
  }
  console.PrintLine();
  console.PrintLine("Herhangi bir Anti-VİRÜS programıyla yeniden tarama yapınız!"_cp);
  return shell::Outcome::Screen(shell::Outcome::Kind::kChanged);
}

}  // namespace viruscheck
