#include "comout/program_file.h"

#include <algorithm>
#include <array>

#include "comout/file_messages.h"
#include "fileio/file_table.h"
#include "platform/cp857.h"

namespace comout {

namespace {

constexpr std::string_view kNotAProgram = "Bu dosya DORVEKAP ile yapılmış bir program değil!"_cp;

}  // namespace

std::optional<shell::Message> ReadProgram(platform::Dos& dos, const std::string& path, ComImage& image) {
  int handle = -1;
  int error = fileio::SystemCall(dos, [&] { return dos.OpenPath(path, platform::Access::kRead, handle); });
  if (error != 0) return shell::Message{shell::MessageForm::kHexCode, kCannotRead, error};
  // One byte more than a program holds tells a longer file from one.
  std::array<char, kComImageSize + 1> bytes{};
  int done = 0;
  error = fileio::SystemCall(dos, [&] { return dos.Read(handle, bytes.data(), static_cast<int>(bytes.size()), done); });
  dos.Close(handle);
  if (error != 0) return shell::Message{shell::MessageForm::kHexCode, kCannotRead, error};
  const std::string_view read(bytes.data(), static_cast<std::size_t>(done));
  if (read.size() != kComImageSize || !read.starts_with(ViewerStub())) {
    return shell::Message{shell::MessageForm::kRefusal, kNotAProgram, 0};
  }
  std::copy(read.begin(), read.end(), image.begin());
  return std::nullopt;
}

std::string_view ProgramLine(const ComImage& image, int page, int line) {
  return Bytes(image).substr(PageOffset(page) + static_cast<std::size_t>(line) * kRowWidth, kRowWidth);
}

}  // namespace comout
