// Golden screens: video memory rendered as readable text (glyph rows, then
// attribute rows as letters with a legend of their hex values, then the
// hardware cursor) and compared with a fixture in the test data folder.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pc/pc.h"

namespace support {

std::string RenderScreen(const pc::VideoMemory& video);

// Compares video with the golden screen in the file at path and describes
// the differing rows. A screen that differs is also drawn as path + ".png"
// when the PC font is installed, to be looked at. With DORVEKAP_UPDATE_GOLDEN=1 in the environment a
// screen that differs is written beside it as path + ".new" and the
// comparison still fails: a person compares the two and renames the new one.
::testing::AssertionResult MatchesGoldenFile(const pc::VideoMemory& video, const std::string& path);

#ifdef DORVEKAP_TEST_DATA
// The golden screen data/<name>.screen of the test program's folder.
inline ::testing::AssertionResult MatchesGolden(const pc::VideoMemory& video, const std::string& name) {
  return MatchesGoldenFile(video, std::string(DORVEKAP_TEST_DATA) + "/" + name + ".screen");
}
#endif

}  // namespace support
