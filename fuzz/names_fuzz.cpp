// Arbitrary bytes as two DOS names (ended by zero bytes; a leading
// "\" or "/" starts from the fuzz directory's own absolute path), checked on
// a small fixed tree of files against a model of that tree:
// - HostDos::Resolve: a name that differs from an entry only in the case of
//   its letters (ASCII and CP857, the dotted and dotless i being one letter)
//   names that entry, an exact spelling first, else the first variant in
//   byte order; a new last component gets its UTF-8 spelling; "." and ".."
//   go where they say; an empty or dot-leading component is refused;
// - HostDos::SameFile: true exactly when both names lead to one existing
//   file;
// - /C with the two names as input and output: the usage line, the refusal
//   of either name (more than 8 bytes before the extension's dot, the first
//   dot of the last component; or an output that is the input), the read or
//   create failure, or the output name written, whatever its length up to
//   the file system's 255 bytes; and no file is left beside it, the
//   temporary one it was written to least of all. An output that is a
//   symbolic link stays one, and the file it leads to (made where there is
//   none) holds the program; a hard link is split: every other file keeps
//   its bytes.
// Names that climb above the fuzz directory are only resolved, never used
// for files, and the model does not follow them.
#include <algorithm>
#include <array>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "comout/com_image.h"
#include "comout/convert.h"
#include "cp857_oracle.h"
#include "host/host_dos.h"
#include "pc/dos.h"
#include "shell/credit.h"
#include "support/scripted_pc.h"

namespace {

namespace fs = std::filesystem;
namespace doserr = pc::doserr;

enum class Kind { kFile, kDir, kLink, kHardLink };

struct Entry {
  std::string_view path;  // on disk, from the fuzz directory
  std::string_view dos;   // its name in CP857; empty when CP857 cannot spell it
  Kind kind = Kind::kFile;
  std::string_view target = {};  // a link's target beside it; a hard link's from the fuzz directory
};

// What every file of the tree holds.
constexpr std::string_view kContents = "Merhaba\r\n";

// Parents before children. The program's directory is "top". One name
// holds every small letter of CP857, to meet every letter's capital.
constexpr Entry kTree[] = {
    {"outside.txt", "outside.txt"_cp},
    {"top", "top"_cp, Kind::kDir},
    {"top/notes.txt", "notes.txt"_cp},
    {"top/Şema.txt", "Şema.txt"_cp},
    {"top/aπ.txt", ""},
    {"top/.hid", ".hid"_cp},
    {"top/link.txt", "link.txt"_cp, Kind::kLink, "notes.txt"},
    {"top/dangling.txt", "dangling.txt"_cp, Kind::kLink, "gone.txt"},
    {"top/hard.txt", "hard.txt"_cp, Kind::kHardLink, "top/notes.txt"},
    {"top/sub", "sub"_cp, Kind::kDir},
    {"top/sub/ABC", "ABC"_cp},
    {"top/sub/abc", "abc"_cp},
    {"top/sub/Çay", "Çay"_cp},
    {"top/sub/çay", "çay"_cp},
    {"top/sub/ılık.txt", "ılık.txt"_cp},
    {"top/sub/çüéâäàåêëèïîıiæôöòûùøşáíóúñğãõìÿµß", "çüéâäàåêëèïîıiæôöòûùøşáíóúñğãõìÿµß"_cp},
    {"top/sub/deep", "deep"_cp, Kind::kDir},
};

std::string_view DirOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

std::string_view NameOf(std::string_view path) { return path.substr(path.rfind('/') + 1); }

std::string Join(std::string_view dir, std::string_view name) {
  return dir.empty() ? std::string(name) : std::string(dir) + "/" + std::string(name);
}

// The name on disk of a CP857 name, or none when a byte has no character.
std::optional<std::string> DiskName(std::string_view dos) {
  std::string disk;
  for (const char b : dos) {
    const char32_t c = fuzz::CharOf(static_cast<std::uint8_t>(b));
    if (c == 0) return std::nullopt;
    disk += fuzz::Utf8(c);
  }
  return disk;
}

// Each letter as its capital in Unicode (i and dotless i give I, and so
// does the dotted capital I) when CP857 has that capital.
std::string Folded(std::string_view dos) {
  static const std::array<char, 256> capitals = [] {
    std::array<char, 256> t{};
    for (int b = 0; b < 256; ++b) {
      t[b] = static_cast<char>(b);
      const char32_t c = fuzz::CharOf(static_cast<std::uint8_t>(b));
      if (c == 0) continue;
      const auto capital = c == U'İ' ? U'I' : static_cast<char32_t>(std::towupper(static_cast<wint_t>(c)));
      if (const int byte = fuzz::ByteOf(capital); byte > 0) t[b] = static_cast<char>(byte);
    }
    return t;
  }();
  std::string out(dos);
  for (char& b : out) b = capitals[static_cast<std::uint8_t>(b)];
  return out;
}

// The entry of a directory that a component names.
const Entry* Match(std::string_view dir, std::string_view component) {
  const Entry* best = nullptr;
  for (const Entry& e : kTree) {
    if (DirOf(e.path) != dir || e.dos.empty()) continue;
    if (e.dos == component) return &e;
    if (Folded(e.dos) == Folded(component) && (best == nullptr || NameOf(e.path) < NameOf(best->path))) best = &e;
  }
  return best;
}

struct Expected {
  enum class Kind { kPath, kError, kOutside } kind;
  std::string path;  // from the fuzz directory; "" is the directory itself
  int error = 0;
};

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Where the model says a DOS name leads; root is the fuzz directory's own
// absolute path.
Expected Model(std::string_view name, std::string_view root) {
  const auto error = [](int code) { return Expected{Expected::Kind::kError, {}, code}; };
  const Expected outside{Expected::Kind::kOutside, {}};
  if (name.empty()) return error(doserr::kFileNotFound);
  std::string at = "top";
  if (name.substr(0, root.size()) == root && name.size() > root.size() && IsSeparator(name[root.size()])) {
    name.remove_prefix(root.size() + 1);
    at.clear();
  } else if (IsSeparator(name[0])) {
    return outside;
  }
  std::vector<std::string_view> parts;
  for (std::size_t start = 0, i = 0; i <= name.size(); ++i) {
    if (i == name.size() || IsSeparator(name[i])) {
      parts.push_back(name.substr(start, i - start));
      start = i + 1;
    }
  }
  const std::string_view last = parts.back();
  parts.pop_back();
  for (const std::string_view part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      if (at.empty()) return outside;
      at = DirOf(at);
      continue;
    }
    if (part.empty() || part[0] == '.') return error(doserr::kPathNotFound);
    const Entry* e = Match(at, part);
    if (e == nullptr || e->kind != Kind::kDir) return error(doserr::kPathNotFound);
    at = e->path;
  }
  if (last == ".") return {Expected::Kind::kPath, at};
  if (last == "..") return at.empty() ? outside : Expected{Expected::Kind::kPath, std::string(DirOf(at))};
  if (last.empty() || last[0] == '.') return error(doserr::kFileNotFound);
  if (const Entry* e = Match(at, last)) return {Expected::Kind::kPath, std::string(e->path)};
  const auto disk = DiskName(last);
  if (!disk) return error(doserr::kFileNotFound);
  return {Expected::Kind::kPath, Join(at, *disk)};
}

fs::path Normal(const fs::path& p) {
  fs::path n = p.lexically_normal();
  return n.has_filename() ? n : n.parent_path();
}

bool Exists(const fs::path& p) {
  std::error_code ignored;
  return fs::exists(p, ignored);
}

bool SameExisting(const fs::path& dir, const Expected& a, const Expected& b) {
  if (a.kind != Expected::Kind::kPath || b.kind != Expected::Kind::kPath) return false;
  const fs::path pa = dir / a.path;
  const fs::path pb = dir / b.path;
  std::error_code ignored;
  return Exists(pa) && Exists(pb) && fs::equivalent(pa, pb, ignored);
}

// The DOS code for opening (or creating) what a name leads to.
int OpenError(const fs::path& dir, const Expected& e, bool creating) {
  if (e.kind == Expected::Kind::kError) return e.error;
  const fs::path p = dir / e.path;
  std::error_code ignored;
  if (fs::is_directory(p, ignored)) return doserr::kAccessDenied;
  if (Exists(p)) return 0;
  if (NameOf(e.path).size() > 255) return doserr::kPathNotFound;  // longer than the file system takes
  return creating ? 0 : doserr::kFileNotFound;
}

// The length of the name before the dot of its extension: the first dot
// after the last "/" or "\\", or the whole name without one.
std::size_t Stem(std::string_view name) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '/' || name[i] == '\\') start = i + 1;
  }
  std::size_t n = start;
  while (n < name.size() && name[n] != '.') ++n;
  return n;
}

std::string OutputName(std::string_view input, std::string_view given) {
  if (given.empty()) return std::string(input.substr(0, Stem(input))) + ".COM";
  return Stem(given) == given.size() ? std::string(given) + ".COM" : std::string(given);
}

shell::Outcome Refusal(std::string_view text) { return shell::Outcome::Failed({shell::MessageForm::kRefusal, text, 0}); }
shell::Outcome HexFailure(std::string_view text, int code) {
  return shell::Outcome::Failed({shell::MessageForm::kHexCode, text, code});
}

// A DOS name as an outcome names the file written: as the host's UTF-8,
// each byte its character, a byte without one U+FFFD.
std::string HostName(std::string_view dosName) {
  std::string name;
  for (const char b : dosName) {
    const char32_t c = fuzz::CharOf(static_cast<std::uint8_t>(b));
    name += fuzz::Utf8(c == 0 && b != '\0' ? U'\uFFFD' : c);
  }
  return name;
}

shell::Outcome ExpectedConversion(const fs::path& dir, std::string_view input, std::string_view given,
                                  const Expected& in, const Expected& out) {
  if (input.empty()) return Refusal("Komut:  DORVEKAP /C Metin_Dosyası[.ext] Com_Adı[.COM]"_cp);
  if (Stem(input) > 8) return Refusal("Dosya adı (ASCII) hatalı!"_cp);
  if (!given.empty() && Stem(given) > 8) return Refusal("Dosya adı (COM) hatalı!"_cp);
  if (SameExisting(dir, in, out)) return Refusal("Dosya adı (COM) hatalı!"_cp);
  if (const int code = OpenError(dir, in, false)) return HexFailure("Dosya okunamıyor! ("_cp, code);
  if (const int code = OpenError(dir, out, true)) return HexFailure("Dosya açılamıyor! ("_cp, code);
  return shell::Outcome::Summary(HostName(OutputName(input, given)));
}

// The file that writing to `path` writes: the one a link of the tree
// leads to, or the file itself.
std::string WrittenThrough(const std::string& path) {
  for (const Entry& e : kTree) {
    if (e.kind == Kind::kLink && e.path == path) return Join(DirOf(e.path), e.target);
  }
  return path;
}

// Whether every file under dir is an entry of the tree or the one at
// `written`, each link of the tree still leads where it did, and every
// file of the tree but the written one keeps its bytes.
bool OnlyTreeAnd(const fs::path& dir, const std::string& written) {
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string path = e.path().lexically_relative(dir).string();
    if (path == written) continue;
    if (std::none_of(std::begin(kTree), std::end(kTree), [&](const Entry& t) { return t.path == path; })) return false;
  }
  for (const Entry& e : kTree) {
    const fs::path p = dir / e.path;
    std::error_code ignored;
    if (e.kind == Kind::kLink && (!fs::is_symlink(p, ignored) || fs::read_symlink(p, ignored) != e.target)) {
      return false;
    }
    if ((e.kind == Kind::kFile || e.kind == Kind::kHardLink) && e.path != written) {
      std::ifstream in(p, std::ios::binary);
      if (std::string(std::istreambuf_iterator<char>(in), {}) != kContents) return false;
    }
  }
  return true;
}

void BuildTree(const fs::path& dir) {
  for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
  for (const Entry& e : kTree) {
    const fs::path p = dir / e.path;
    switch (e.kind) {
      case Kind::kFile: std::ofstream(p, std::ios::binary) << kContents; break;
      case Kind::kDir: fs::create_directory(p); break;
      case Kind::kLink: fs::create_symlink(e.target, p); break;
      case Kind::kHardLink: fs::create_hard_link(dir / e.target, p); break;
    }
  }
}

// A directory of this process's own with the tree in it, removed when the
// process ends.
struct WorkDir {
  WorkDir() {
    path = fs::canonical(fs::temp_directory_path()) / ("dorvekap_names_" + std::to_string(std::random_device()()));
    fs::create_directories(path);
    BuildTree(path);
    // The model is right about the names on disk, and the file system keeps
    // case variants apart.
    for (const Entry& e : kTree) {
      if (!e.dos.empty() && DiskName(e.dos) != NameOf(e.path)) std::abort();
    }
    std::error_code ignored;
    if (fs::equivalent(path / "top/sub/ABC", path / "top/sub/abc", ignored)) std::abort();
  }
  ~WorkDir() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

// A leading separator stands for the fuzz directory's absolute path.
std::string NameFrom(std::string_view bytes, const std::string& root) {
  if (!bytes.empty() && IsSeparator(bytes[0])) return root + std::string(bytes);
  return std::string(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Unicode case mapping for the model; names on disk stay UTF-8.
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const WorkDir work;
  static const std::string credit = shell::BuildCreditText();
  const fs::path& dir = work.path;
  const std::string root = dir.string();

  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t zero = bytes.find('\0');
  const std::string a = NameFrom(bytes.substr(0, zero), root);
  bytes = zero == std::string_view::npos ? std::string_view() : bytes.substr(zero + 1);
  const std::string b = NameFrom(bytes.substr(0, bytes.find('\0')), root);

  const host::HostDos dos(dir / "top");
  const auto resolvesAsModelled = [&](const std::string& name, const Expected& expected) {
    if (expected.kind == Expected::Kind::kOutside) return true;
    fs::path p;
    const int error = dos.Resolve(name, p);
    if (expected.kind == Expected::Kind::kError) return error == expected.error;
    return error == 0 && Normal(p) == Normal(dir / expected.path);
  };
  const Expected ea = Model(a, root);
  const Expected eb = Model(b, root);
  if (!resolvesAsModelled(a, ea) || !resolvesAsModelled(b, eb)) std::abort();
  if (ea.kind != Expected::Kind::kOutside && eb.kind != Expected::Kind::kOutside &&
      dos.SameFile(a, b) != SameExisting(dir, ea, eb)) {
    std::abort();
  }

  const std::string output = OutputName(a, b);
  if (comout::DeriveOutputName(a, b) != output) std::abort();
  const Expected eout = Model(output, root);
  if (!resolvesAsModelled(output, eout)) std::abort();
  if (ea.kind == Expected::Kind::kOutside || eout.kind == Expected::Kind::kOutside) return 0;
  const shell::Outcome expected = ExpectedConversion(dir, a, b, ea, eout);
  support::ScriptedPc pc(dir / "top");
  shell::Console console(pc);
  shell::ArgList args;
  args(1) = "/C";
  args(2) = a;
  args(3) = b;
  const shell::Outcome outcome = comout::ConvertTextFile(console, pc.dos(), args, credit);
  if (outcome != expected) std::abort();
  const std::string written = WrittenThrough(eout.path);
  if (outcome.kind == shell::Outcome::Kind::kSummary) {
    std::error_code ignored;
    if (fs::file_size(dir / written, ignored) != comout::kComImageSize || !Exists(dir / ea.path)) std::abort();
  }
  if (outcome.message.form != shell::MessageForm::kRefusal) {
    if (!OnlyTreeAnd(dir, outcome.kind == shell::Outcome::Kind::kSummary ? written : std::string())) std::abort();
    BuildTree(dir);
  }
  return 0;
}
