/*
 * Reads characters and attributes out of video memory for tests, with ScreenRow as the base of
 * both whole-screen forms. Rows and columns count from 1 here and from 0 in video.at.
 */
#include "support/screen_text.h"

#include "host/host_text.h"

namespace support {

std::string ScreenRow(const pc::VideoMemory& video, int row) {
  std::string out;
  for (int c = 0; c < pc::kScreenCols; ++c) out += static_cast<char>(video.at(row - 1, c).ch);
  return out;
}

std::string ScreenBytes(const pc::VideoMemory& video) {
  std::string out;
  for (int r = 1; r <= pc::kScreenRows; ++r) out += ScreenRow(video, r) + '\n';
  return out;
}

std::string ScreenUtf8(const pc::VideoMemory& video) {
  std::string out;
  for (int r = 1; r <= pc::kScreenRows; ++r) {
    std::string row = host::Cp857TextToUtf8(ScreenRow(video, r));
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
    // erased.
    row.erase(row.find_last_not_of(' ') + 1);
    out += row + '\n';
  }
  return out;
}

std::uint8_t AttrAt(const pc::VideoMemory& video, int row, int col) {
  return video.at(row - 1, col - 1).attr;
}

}  // namespace support
