// /X --format bin: the cells of the four screens as the preview shows them,
// then Ctrl+Z and a SAUCE record of binary text.
#include "picture/binary_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "comout/sauce.h"
#include "pc/cp857.h"
#include "picture_fixture.h"
#include "preview/preview.h"
#include "support/files.h"

namespace picture {
namespace {

using shell::Outcome;
using testing::CommandFiles;
using testing::TestImage;

// Both tests run the writer through Bin, which fixes the code page and the SAUCE title and date,
// so that only the file names and the cell width vary. The first checks the written bytes against
// the screens PageScreen builds from the same test image, then parses the record behind them; the
// second checks outcomes and which files exist afterwards. The 8000 cells take two bytes each,
// 16000 in the file.
constexpr std::size_t kCells = 4 * 25 * 80;

Outcome Bin(CommandFiles& files, const std::string& input, const std::string& output, int cellWidth = 9) {
  return WriteBinaryText(files.disk,
                         {input, output, "CP857", comout::SauceRequest{"Ekran", "", "", "20261224", cellWidth}});
}

// Row r (0 to 99) of the file, column c: the cell of screen r / 25, its
// character byte and then its attribute byte.
TEST(BinaryText, HoldsTheCellsOfTheFourScreensThenTheRecord) {
  for (const int cellWidth : {8, 9}) {
    SCOPED_TRACE(cellWidth);
    CommandFiles files;
    // With an empty output name the result is named after the input, its extension replaced:
    // show.com gives show.bin.
    ASSERT_EQ(Bin(files, "show.com", "", cellWidth), Outcome::Wrote("show.bin"));
    const std::string bin = support::ReadFile(files.dir / "show.bin");
    // Must end the test on a mismatch, since the indexing and substr below rely on this size:
    // 16000 + 1 + 128 = 16129 bytes.
    ASSERT_EQ(bin.size(), kCells * 2 + 1 + 128);
    for (int page = 1; page <= 4; ++page) {
      const pc::VideoMemory screen = preview::PageScreen(TestImage(), page);
      for (int row = 0; row < 25; ++row) {
        for (int col = 0; col < 80; ++col) {
          // Pages count from 1, rows and columns from 0: page 2, row 0, column 5 is cell 2005, at
          // byte 4010.
          const std::size_t at = 2 * (static_cast<std::size_t>((page - 1) * 25 + row) * 80 + col);
          // Where char is signed, a byte above 0x7F would compare as negative without the cast.
          ASSERT_EQ(static_cast<std::uint8_t>(bin[at]), screen.at(row, col).ch) << page << " " << row << " " << col;
          ASSERT_EQ(static_cast<std::uint8_t>(bin[at + 1]), screen.at(row, col).attr)
              << page << " " << row << " " << col;
        }
      }
    }
    EXPECT_EQ(bin[kCells * 2], '\x1A');
    // The record starts at byte 16001, just past the Ctrl+Z.
    const std::optional<comout::Sauce> sauce = comout::ReadSauce(std::string_view(bin).substr(kCells * 2 + 1));
    ASSERT_TRUE(sauce);
    // Binary text of 80 columns (FileType 40), letter spacing of 8 or 9 dots.
    EXPECT_EQ(*sauce, (comout::Sauce{"Ekran", "", "", "20261224", kCells * 2, 5, 40, {}, 0,
                                     static_cast<std::uint8_t>(cellWidth == 8 ? 0x02 : 0x04), "IBM VGA 857"}));
  }
}

TEST(BinaryText, NamesAndRefusals) {
  const struct {
    const char* input;
    const char* output;
    Outcome outcome;
  } cases[] = {
      {"show.com", "screens", Outcome::Wrote("screens.bin")},
      {"show.com", "art.bin", Outcome::Wrote("art.bin")},
      {"notes.txt", "",
       Outcome::Failed(shell::Diagnostic{.text = "%s is no program made by dorvekap",
                                         .arguments = {shell::Argument::Quoted("notes.txt")}})},
      {"show.com", "show.com",
       Outcome::Failed(
           shell::Diagnostic{.text = "%s is the input itself", .arguments = {shell::Argument::Quoted("show.com")}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " " + c.output);
    CommandFiles files;
    // Taken anew for each case, as each has its own CommandFiles; a refusal must leave this set
    // unchanged.
    const std::set<std::string> before = files.Files();
    EXPECT_EQ(Bin(files, c.input, c.output), c.outcome);
    if (c.outcome.kind != Outcome::Kind::kWrote) {
      EXPECT_EQ(files.Files(), before);
    }
  }
}

}  // namespace
}  // namespace picture
