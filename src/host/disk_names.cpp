#include "host/disk_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "host/fd_io.h"
#include "host/host_text.h"
#include "pc/cp857.h"
#include "pc/dos.h"
#include "pc/dos_names.h"

namespace host {

namespace {

// Whether a name on disk is a case variant of the DOS name whose bytes fold
// to `folded`: each of its characters, decoded in place, has a CP857 byte (a
// name that CP857 cannot spell whole is no variant of a DOS name), and those
// bytes fold to `folded`.
bool FoldsTo(CharsetDecoder& decoder, std::string_view host, std::string_view folded) {
  for (const char f : folded) {
    if (host.empty()) return false;
    const pc::Utf8Decoded d = decoder.Decode(host);
    if (d.status != pc::Utf8Status::kOk) return false;
    const int b = d.code < 0x80 ? static_cast<int>(d.code) : pc::Cp857FromUnicode(d.code);
    if (b <= 0 || pc::Cp857Fold(static_cast<std::uint8_t>(b)) != static_cast<std::uint8_t>(f)) return false;
    host.remove_prefix(d.length);
  }
  return host.empty();
}

std::vector<std::string_view> SplitName(std::string_view name) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || pc::kDosSeparators.find(name[i]) != std::string_view::npos) {
      parts.push_back(name.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

bool IsDirectory(const std::filesystem::path& p) {
  struct stat st {};
  return Uninterrupted([&] { return ::stat(p.c_str(), &st); }) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

const std::string* DiskNames::Entries(const std::filesystem::path& dir) const {
  struct stat st {};
  if (Uninterrupted([&] { return ::stat(dir.c_str(), &st); }) != 0) return nullptr;
  const FolderStamp stamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                          st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
  auto listing = std::find_if(listings_.begin(), listings_.end(), [&](const Listing& l) {
    return l.stamp.device == stamp.device && l.stamp.inode == stamp.inode;
  });
  if (listing != listings_.end() && listing->stamp == stamp) return &listing->names;
  // Stamped before it is read: a change while it is read makes the next
  // lookup read it again.
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return nullptr;
  std::string names;
  for (;;) {
    errno = 0;
    const dirent* const e = readdir(d);
    // Interrupted, the reading goes on where it stood.
    if (e == nullptr && errno == EINTR) continue;
    if (e == nullptr) break;
    names += e->d_name;
    names += '\0';
  }
  closedir(d);
  if (listing == listings_.end()) listing = listings_.insert(listings_.end(), Listing{});
  listing->stamp = stamp;
  listing->names = std::move(names);
  return &listing->names;
}

std::optional<std::string> DiskNames::MatchEntry(const std::filesystem::path& dir, std::string_view component) const {
  // No name on disk holds a zero byte; looked up, it would cut the path short.
  const std::optional<std::string> exact = Cp857ToLocale(component);
  struct stat st {};
  if (exact && exact->find('\0') == std::string::npos &&
      Uninterrupted([&] { return ::lstat((dir / *exact).c_str(), &st); }) == 0) {
    return exact;
  }
  const std::string* names = Entries(dir);
  if (names == nullptr) return std::nullopt;
  std::string folded(component);
  for (char& c : folded) c = static_cast<char>(pc::Cp857Fold(static_cast<std::uint8_t>(c)));
  CharsetDecoder decoder(LocaleCharset());
  std::optional<std::string_view> best;
  for (std::size_t at = 0; at < names->size();) {
    const std::size_t end = names->find('\0', at);
    const std::string_view host(names->data() + at, end - at);
    at = end + 1;
    if ((!best || host < *best) && FoldsTo(decoder, host, folded)) best = host;
  }
  if (!best) return std::nullopt;
  return std::string(*best);
}

int DiskNames::Resolve(std::string_view name, std::filesystem::path& hostPath) const {
  if (name.empty()) return pc::doserr::kFileNotFound;
  const auto parts = SplitName(name);
  const bool absolute = parts.front().empty() && parts.size() > 1;
  std::filesystem::path path = absolute ? std::filesystem::path("/") : currentDir_;
  for (std::size_t i = absolute ? 1 : 0; i + 1 < parts.size(); ++i) {
    const std::string_view part = parts[i];
    if (part == "." || part == "..") {
      path /= std::string(part);
      continue;
    }
    if (part.empty() || part.front() == '.') return pc::doserr::kPathNotFound;
    const std::optional<std::string> entry = MatchEntry(path, part);
    if (!entry || !IsDirectory(path / *entry)) return pc::doserr::kPathNotFound;
    path /= *entry;
  }
  const std::string_view last = parts.back();
  if (last == "." || last == "..") {
    hostPath = path / std::string(last);
    return 0;
  }
  if (last.empty() || last.front() == '.') return pc::doserr::kFileNotFound;
  if (const std::optional<std::string> entry = MatchEntry(path, last)) {
    hostPath = path / *entry;
    return 0;
  }
  const auto onDisk = Cp857ToLocale(last);
  if (!onDisk) return pc::doserr::kFileNotFound;
  hostPath = path / *onDisk;
  return 0;
}

}  // namespace host
