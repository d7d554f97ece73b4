// /V run by the built executable itself, on the executable and on altered
// copies of it: the header reference must be the one the build recorded,
// and the program must not carry the signatures it looks for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "viruscheck_fixture.h"

namespace viruscheck {
namespace {

using namespace viruscheck::testing;

const fs::path kBuilt = DORVEKAP_BINARY;

// The last screen of `dorvekap /V` started in dir, as the program writes it
// when its output is not a terminal.
std::string SelfCheckIn(const fs::path& dir) {
  const TempDir out;
  const fs::path screen = out.path() / "screen.txt";
  const std::string command = "cd '" + dir.string() + "' && '" + kBuilt.string() + "' /V > '" + screen.string() +
                              "' 2>&1 < /dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return support::ReadFile(screen);
}

// A copy of the built executable as the program file of a scratch
// directory, with the bits given as {offset, mask} flipped and signatures
// planted.
void PlaceCopy(const fs::path& dir, const std::vector<std::pair<std::size_t, std::uint8_t>>& flips,
               std::size_t plantAt = 0, const Virus* virus = nullptr) {
  Bytes file = ReadFile(kBuilt);
  ASSERT_GT(file.size(), 200000u) << kBuilt;
  for (const auto& [offset, mask] : flips) file[offset] ^= mask;
  if (virus != nullptr) Plant(file, plantAt, *virus);
  WriteFile(dir / kProgramFile, file);
}

TEST(BuiltProgram, IsCleanInTheDirectoryItWasBuiltIn) {
  EXPECT_EQ(SelfCheckIn(kBuilt.parent_path()), WithoutTrailingEmptyRows(Fixture("all_clear.txt")));
}

TEST(BuiltProgram, CopiesAreCleanUnlessTheirFirstSixteenBytesChanged) {
  const std::size_t size = fs::file_size(kBuilt);
  const struct {
    const char* what;
    std::vector<std::pair<std::size_t, std::uint8_t>> flips;
    const char* screen;
  } cases[] = {
      {"an unchanged copy", {}, "all_clear.txt"},
      {"changed from byte 17 on", {{16, 0xFF}, {size / 2, 0x01}, {size - 1, 0x80}}, "all_clear.txt"},
      {"bit 0 of byte 1", {{0, 0x01}}, "no_signature.txt"},
      {"bit 3 of byte 8", {{7, 0x08}}, "no_signature.txt"},
      {"bit 7 of byte 16", {{15, 0x80}}, "no_signature.txt"},
  };
  for (const auto& c : cases) {
    const TempDir dir;
    PlaceCopy(dir.path(), c.flips);
    // A changed copy finds none of the six: the program does not hold them.
    EXPECT_EQ(SelfCheckIn(dir.path()), WithoutTrailingEmptyRows(Fixture(c.screen))) << c.what;
  }
}

TEST(BuiltProgram, FindsASignaturePlantedInAChangedCopy) {
  const TempDir dir;
  PlaceCopy(dir.path(), {{3, 0x20}}, 100000, &kViruses[5]);
  const std::string screen = SelfCheckIn(dir.path());
  const std::string expected = "Araştırılan virüs: *MUMCU*        -->  BULUNDU!  RelatifSektör: 195\n";
  ASSERT_GE(screen.size(), expected.size());
  EXPECT_EQ(screen.substr(screen.size() - expected.size()), expected) << screen;
  EXPECT_NE(screen.find("*DARK AVENGER* -->  Bulunamadı."), std::string::npos) << screen;
}

TEST(BuiltProgram, StartedFromAnotherDirectoryFindsNoProgramFile) {
  const TempDir elsewhere;
  EXPECT_EQ(SelfCheckIn(elsewhere.path()), "\n/V komutu,DORVEKAP programının bulunduğu yerde verilmelidir!\n");
}

}  // namespace
}  // namespace viruscheck
