// DOS names turned into names on disk, the way DOS emulators map them: names
// are CP857 bytes with "\\" or "/" between components; existing components
// match case-insensitively (an exact match wins, else the first case variant
// in byte order); a name not there is the name as given, in the locale's
// encoding on disk.
//
// An exact spelling is looked up by itself; only a name not found so is
// sought among the entries of its folder, and each folder is read once and
// again only after it changed, however many names a run looks up in it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class DiskNames {
 public:
  // currentDir is the directory that relative names start from.
  explicit DiskNames(std::filesystem::path currentDir) : currentDir_(std::move(currentDir)) {}

  const std::filesystem::path& currentDir() const { return currentDir_; }

  // The host path a DOS name resolves to, or a DOS error code.
  int Resolve(std::string_view name, std::filesystem::path& hostPath) const;

  // Forgets every folder read. A folder's modification time may not yet
  // show a change made within the same clock tick: what this program changed
  // it reads anew.
  void Forget() { listings_.clear(); }

 private:
  // A folder's device, inode and modification time.
  struct FolderStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    friend bool operator==(const FolderStamp&, const FolderStamp&) = default;
  };
  // A folder read, with its stamp as it was read.
  struct Listing {
    FolderStamp stamp;
    std::string names;
  };

  // The entry of dir that a CP857 component names: the exact spelling when
  // it exists, else the first case variant in byte order.
  std::optional<std::string> MatchEntry(const std::filesystem::path& dir, std::string_view component) const;
  // The names in dir, each followed by a zero byte; null when it cannot be
  // read.
  const std::string* Entries(const std::filesystem::path& dir) const;

  std::filesystem::path currentDir_;
  mutable std::vector<Listing> listings_;
};

}  // namespace host
