// The search of an open file for a byte string, one chunk at a time, so that
// the memory it needs does not grow with the file.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "shell/byte_file.h"

namespace viruscheck {

inline constexpr int kChunkSize = 10000;
using Chunk = std::array<std::uint8_t, kChunkSize>;

enum class Found { kNotFound, kFound, kReadError };

// Looks for wanted (1 to kChunkSize bytes) from the start of a file of the
// given length, in chunks that each start wanted's length less one byte
// before the end of the one before. On a find, position is the 1-based
// position of its first byte in the file; on kReadError, error is the code.
Found FindInFile(shell::ByteFile& file, std::int64_t length, std::string_view wanted, Chunk& chunk,
                 std::int64_t& position, int& error);

}  // namespace viruscheck
