// Shared pieces of the /V tests: planted program files, the virus signatures as known
// from outside the program, and screens as readable text.
#pragma once

#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_text.h"
#include "shell/console.h"
#include "shell/credit.h"
#include "shell/report.h"
#include "support/files.h"
#include "support/screen_text.h"
#include "support/scripted_pc.h"
#include "viruscheck/self_check.h"

namespace viruscheck::testing {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The file that the scripted DOS gives as the program's executable.
inline constexpr const char* kProgramFile = "dorvekap";

using support::TempDir;

inline void WriteFile(const fs::path& path, const Bytes& bytes) {
  ASSERT_TRUE(support::WriteFile(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()})) << path;
}

inline Bytes ReadFile(const fs::path& path) {
  const std::string bytes = support::ReadFile(path);
  return Bytes(bytes.begin(), bytes.end());
}

inline std::string Fixture(const std::string& name) { return support::ReadFile(fs::path(DORVEKAP_TEST_DATA) / name); }

// The self-check on the machine's directory with the given reference, its
// failure message shown as the program shows it.
inline shell::Outcome RunSelfCheck(support::ScriptedPc& pc, shell::Console& console, const HeaderDigits& reference) {
  shell::Outcome outcome = SelfCheck(console, pc.dos(), shell::BuildCreditText(), reference);
  if (outcome.kind == shell::Outcome::Kind::kFailed) shell::ShowMessage(console, outcome.message);
  return outcome;
}

// count bytes of a pattern in which no signature occurs.
inline Bytes Filler(std::size_t count) {
  Bytes bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
  return bytes;
}

// The texts around the executable's fingerprint slot, written down here
// independently of the program and the build script: the marker, then the
// place-holder that the fingerprint counts in the slot's place.
inline constexpr std::string_view kSlotMarker = "<dorvekap fingerprint follows>";
inline constexpr std::string_view kSlotPlaceholder = "<dorvekap fingerprint goes here>";

// 0-based offset of the slot: the bytes after the first marker, or npos.
inline std::size_t SlotOffset(const Bytes& file) {
  const auto at = std::search(file.begin(), file.end(), kSlotMarker.begin(), kSlotMarker.end());
  return at == file.end() ? std::string_view::npos : static_cast<std::size_t>(at - file.begin()) + kSlotMarker.size();
}

// The fingerprint as its definition says: the first 16 bytes of the SHA-256
// of the file with its slot holding the place-holder, in upper-case
// hexadecimal.
inline HeaderDigits ExpectedFingerprint(Bytes file) {
  if (const std::size_t slot = SlotOffset(file); slot != std::string_view::npos) {
    for (std::size_t i = 0; i < kSlotPlaceholder.size() && slot + i < file.size(); ++i) {
      file[slot + i] = static_cast<std::uint8_t>(kSlotPlaceholder[i]);
    }
  }
  if (sodium_init() < 0) ADD_FAILURE() << "libsodium cannot be set up";
  std::array<unsigned char, crypto_hash_sha256_BYTES> hash{};
  crypto_hash_sha256(hash.data(), file.data(), file.size());
  std::array<char, 2 * 16 + 1> text{};
  for (std::size_t i = 0; i < 16; ++i) std::snprintf(&text[2 * i], 3, "%02X", hash[i]);
  HeaderDigits digits{};
  std::copy_n(text.begin(), digits.size(), digits.begin());
  return digits;
}

struct Virus {
  std::string_view name;       // as the report shows it, 14 characters
  std::string_view signature;  // hexadecimal bytes, in file order
};

// The six known signatures, written down here independently of the
// program's own table.
inline constexpr std::array<Virus, 6> kViruses = {{
    {"*AUSTRIAN*    ", "EB 3B 8C C0 48 8E C0 26 83 2E 03 00 36 40 26"},
    {"*NEW_VIRUS*   ", "E9 83 01 E8 4A 02 72 EC 50 53 51 52 1E 06 57"},
    {"*ACV*         ", "05 90 8D 3E 24 01 2E 8B 36 02 01 2E 31 3D 2E"},
    {"*DIR II*      ", "BC 00 06 FF 06 EB 04 31 C9 8E D9 C5 06 C1 00"},
    {"*DARK AVENGER*", "90 23 12 1E 8C C3 83 C3 10 2E 03 9C FF 06 2E"},
    {"*MUMCU*       ", "33 C0 8E D8 C4 06 84 00 8C C1 1F 07 5B 2E 89"},
}};

inline Bytes SignatureOf(const Virus& virus) {
  Bytes bytes;
  std::istringstream in{std::string(virus.signature)};
  unsigned value = 0;
  while (in >> std::hex >> value) bytes.push_back(static_cast<std::uint8_t>(value));
  return bytes;
}

inline void Plant(Bytes& file, std::size_t offset, const Virus& virus) {
  const Bytes signature = SignatureOf(virus);
  std::copy(signature.begin(), signature.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
}

// The screen as UTF-8 rows, trailing blanks trimmed.
inline std::string Screen(const support::ScriptedPc& pc) { return support::ScreenUtf8(pc.video); }

// The attributes as one letter per cell, trailing light grey trimmed:
// '.' light grey, 'r' light red, '!' blinking light grey, 'W' blinking
// bright white, '?' anything else.
inline std::string Colours(const support::ScriptedPc& pc) {
  std::string out;
  for (int r = 1; r <= pc::kScreenRows; ++r) {
    std::string row;
    for (int c = 1; c <= pc::kScreenCols; ++c) {
      switch (pc.AttrAt(r, c)) {
        case pc::TextAttribute(7, 0): row += '.'; break;
        case pc::TextAttribute(12, 0): row += 'r'; break;
        case pc::TextAttribute(23, 0): row += '!'; break;
        case pc::TextAttribute(31, 0): row += 'W'; break;
        default: row += '?'; break;
      }
    }
    row.erase(row.find_last_not_of('.') + 1);
    out += row + "\n";
  }
  return out;
}

// Text with the empty rows before and after it removed, as the program prints its
// last screen when its output is not a terminal.
inline std::string AsPlainText(std::string text) {
  while (text.size() >= 2 && text.ends_with("\n\n")) text.pop_back();
  text.erase(0, text.find_first_not_of('\n'));
  return text;
}

inline const std::vector<support::Sound> kOneBeep = {{0, 0}};
inline const std::vector<support::Sound> kTwoBeeps = {{0, 0}, {0, 0}};

}  // namespace viruscheck::testing
