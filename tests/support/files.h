// Files for tests: a fresh directory of their own, and whole files read and
// written as bytes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace support {

// A fresh, empty directory, removed with everything in it at the end (even
// when a test took its permissions away).
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The whole file, "" when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
// Writes the bytes as the whole file; false when that failed.
bool WriteFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace support
