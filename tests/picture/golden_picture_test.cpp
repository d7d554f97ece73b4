// A golden screen that does not match leaves a picture of the actual screen
// beside the fixture, for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "picture/font.h"
#include "picture/render.h"
#include "picture_fixture.h"
#include "support/files.h"
#include "support/golden_screen.h"

namespace picture {
namespace {

TEST(GoldenPicture, AScreenThatDiffersIsWrittenAsAPicture) {
  support::TempDir dir;
  const std::string path = (dir / "screen.screen").string();
  pc::VideoMemory screen;
  screen.Set(3, 5, {0xDB, 0x1E});
  ASSERT_TRUE(support::WriteFile(path, support::RenderScreen(pc::VideoMemory{})));

  EXPECT_FALSE(support::MatchesGoldenFile(screen, path));
  testing::Png png;
  ASSERT_TRUE(testing::DecodePng(support::ReadFile(path + ".png"), png));
  EXPECT_EQ(png.width, 640u);
  EXPECT_EQ(png.height, 400u);
  EXPECT_EQ(testing::CellDots(png.pixels, 640, 0, 3, 4, 2, 14, 0),
            std::vector<std::string>(16, "........########"));

  std::filesystem::remove(path + ".png");
  ASSERT_TRUE(support::WriteFile(path, support::RenderScreen(screen)));
  EXPECT_TRUE(support::MatchesGoldenFile(screen, path));
  EXPECT_FALSE(std::filesystem::exists(path + ".png")) << "a matching screen leaves no picture";
}

}  // namespace
}  // namespace picture
