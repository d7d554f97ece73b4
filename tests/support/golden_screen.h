// Golden screens: video memory rendered as readable text (glyph rows, then
// attribute rows as letters with a legend of their hex values, then the
// hardware cursor) and compared with a fixture in the test data folder.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/pc.h"

namespace support {

std::string RenderScreen(const platform::VideoMemory& video);

// Compares video with data/<name>.screen and describes the differing rows.
// With DORVEKAP_UPDATE_GOLDEN=1 in the environment the fixture is written
// instead, to be reviewed by eye before it is committed.
::testing::AssertionResult MatchesGolden(const platform::VideoMemory& video,
                                         const std::string& name);

}  // namespace support
