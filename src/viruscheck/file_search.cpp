#include "viruscheck/file_search.h"

namespace viruscheck {

Found FindInFile(shell::ByteFile& file, std::int64_t length, std::string_view wanted, Chunk& chunk,
                 std::int64_t& position, int& error) {
  const int size = static_cast<int>(wanted.size());
  const int overlap = size - 1;  // each chunk starts this far back in the one before
  std::int64_t start = 0;        // 0-based offset of the chunk
  file.SetPosition(1, error);
  while (error == 0 && length - start >= size) {
    int got = 0;
    file.Read(chunk.data(), kChunkSize, got, error);
    if (error != 0) break;
    // A file that ends before its length said (it shrank, or is a special
    // file) would make the next chunk start no further on: stop here.
    if (got < size) return Found::kNotFound;
    const std::string_view text(reinterpret_cast<const char*>(chunk.data()), static_cast<std::size_t>(got));
    const std::size_t at = text.find(wanted);
    if (at != std::string_view::npos) {
      position = start + static_cast<std::int64_t>(at) + 1;
      return Found::kFound;
    }
    start += got - overlap;
    file.SetPosition(static_cast<std::uint64_t>(start + 1), error);
  }
  return error == 0 ? Found::kNotFound : Found::kReadError;
}

}  // namespace viruscheck
