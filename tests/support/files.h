// Files for tests: a fresh directory of their own, and whole files read and
// written as bytes.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace support {

// A fresh, empty directory, removed with everything in it at the end (even
// when a test took its permissions away).
class TempDir {
 public:
  TempDir() : TempDir(std::filesystem::temp_directory_path()) {}
  // In the folder `parent` instead of the system's temporary folder.
  explicit TempDir(const std::filesystem::path& parent);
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

// The names of what the folder holds, not below it.
std::set<std::string> NamesIn(const std::filesystem::path& dir);

// Every file of the folder and below it, named from the folder, with its
// bytes; a symbolic link as "-> " and where it leads.
std::map<std::string, std::string> FilesIn(const std::filesystem::path& dir);

}  // namespace support
