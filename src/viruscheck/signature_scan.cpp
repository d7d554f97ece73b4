/*
 * Searches the program's executable for the signatures in the table and reports the first hit.
 * SignatureScan opens the file, asks its length once and then, entry by entry, decodes the
 * hexadecimal text and lets FindInFile read the file from the start again, with one chunk buffer
 * shared by all the searches. A find or a read error ends the scan; when no signature is found the
 * outcome is kChanged.
 */
#include "viruscheck/signature_scan.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "pc/cp857.h"
#include "shell/byte_file.h"
#include "viruscheck/file_search.h"
#include "viruscheck/messages.h"
#include "viruscheck/signature_table.h"

namespace viruscheck {

namespace {

constexpr std::int64_t kSectorSize = 512;

using Signature = std::array<char, kSignatureLength>;

// Takes only 0-9 and upper-case A-F, which the table's static_assert ensures: 'B' gives 66 - 65 +
// 10 = 11.
int HexValue(char digit) { return digit <= '9' ? digit - '0' : digit - 'A' + 10; }

// The signature's bytes, decoded while the program runs.
Signature Decode(std::string_view hex) {
  Signature bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // In the first entry, "EB" becomes 14 * 16 + 11 = 235.
    bytes[i] = static_cast<char>(HexValue(hex[2 * i]) * 16 + HexValue(hex[2 * i + 1]));
  }
  return bytes;
}

}  // namespace

// The findings for a calling script, in one line each.
constexpr std::string_view kChangedLine =
    "Program dosyası değişmiş; bilinen bir virüs izi bulunamadı, bir Anti-VİRÜS programıyla taratın!"_cp;
constexpr std::string_view kInfectedLine = "Program dosyasında virüs bulundu: "_cp;

std::string TrimmedName(const SignatureEntry& entry) {
  const std::string_view name = entry.name;
  // "*MUMCU*" ends at index 6, so 7 characters stay; a name of blanks alone would give npos + 1 =
  // 0 and so an empty string.
  return std::string(name.substr(0, name.find_last_not_of(' ') + 1));
}

shell::Outcome SignatureScan(shell::Console& console, host::Files& dos) {
  shell::ByteFile file(dos);
  int error = 0;
  file.OpenProgram(error);
  if (error != 0) return CannotOpen(error);
  std::uint64_t length = 0;
  file.Length(length, error);
  if (error != 0) return CannotRead(error);

  Chunk chunk{};
  for (const SignatureEntry& entry : SignatureTable) {
    console.Print("Araştırılan virüs: "_cp);
    console.Print(entry.name);
    console.Print(" --> ");
    std::int64_t position = 0;
    const Signature signature = Decode(entry.hex);
    switch (FindInFile(file, length, {signature.data(), signature.size()}, chunk, position, error)) {
      case Found::kNotFound:
        console.PrintLine(" Bulunamadı."_cp);
        // Goes on with the next entry of the loop around the switch.
        continue;
      case Found::kReadError:
        console.PrintLine();  // the message goes on a line of its own
        return CannotRead(error);
      case Found::kFound:
        console.SetColors(shell::style::kFound);
        console.Print(" BULUNDU!");
        console.SetColors(shell::style::kPlain);
        console.Print("  RelatifSektör:"_cp);
        console.PrintNumberLine(static_cast<long>(position / kSectorSize));
        console.PrintLine();
        console.Beep();
        console.Beep();
        return shell::Outcome::With(shell::Outcome::Kind::kInfected,
                                    {shell::MessageForm::kLine, std::string(kInfectedLine) + TrimmedName(entry)});
    }
  }
  console.PrintLine();
  console.PrintLine("Herhangi bir Anti-VİRÜS programıyla yeniden tarama yapınız!"_cp);
  return shell::Outcome::With(shell::Outcome::Kind::kChanged, {shell::MessageForm::kLine, kChangedLine});
}

}  // namespace viruscheck
