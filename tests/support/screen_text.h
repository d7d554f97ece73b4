// What video memory shows, as text a test can compare: rows of CP857 bytes,
// rows of UTF-8 glyphs, and single cells.
#pragma once

#include <cstdint>
#include <string>

#include "pc/pc.h"

namespace support {

// Row 1 to 25 as its 80 CP857 character bytes.
std::string ScreenRow(const pc::VideoMemory& video, int row);
// Every row as CP857 bytes, each followed by a line end.
std::string ScreenBytes(const pc::VideoMemory& video);
// Every row as UTF-8 glyphs with its trailing blanks trimmed, each followed
// by a line end.
std::string ScreenUtf8(const pc::VideoMemory& video);
// The attribute of the cell at row and column, both from 1.
std::uint8_t AttrAt(const pc::VideoMemory& video, int row, int col);

}  // namespace support
