// PNG files of rendered screens, through libpng.
#pragma once

#include <optional>
#include <string>

#include "picture/render.h"

namespace picture {

// The image as the bytes of a PNG file: 8-bit indexed with the 16 VGA
// colours as its palette. Nothing when libpng failed (it ran out of memory).
std::optional<std::string> EncodePng(const Image& image);

}  // namespace picture
