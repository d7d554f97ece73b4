// PNG files of rendered screens, through libpng.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "host/libraries.h"
#include "picture/render.h"

namespace picture {

// The image as the bytes of a PNG file, as small as it readily gets with its
// pixels unchanged: indexed, its palette only the VGA colours it uses (in
// their order), each pixel in the fewest bits that tell them apart (1, 2 or
// 4). Nothing when memory ran out.
std::optional<std::string> EncodePng(const host::Png& png, const Image& image);

// The same file of the screens as RenderScreens draws them, each row drawn
// straight into the bits it is packed in, without the image of a byte a
// pixel.
std::optional<std::string> EncodeScreensPng(const host::Png& png, std::span<const pc::VideoMemory> screens,
                                            const Font& font, int cellWidth);

}  // namespace picture
