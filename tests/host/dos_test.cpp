// DOS names on the host file system and the DOS codes of system errors.
#include "host/host_dos.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "host/errno_codes.h"

namespace host {
namespace {

class DosNames : public ::testing::Test {
 protected:
  DosNames() : dir_(MakeDir()), dos_(dir_) {}
  ~DosNames() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  static std::filesystem::path MakeDir() {
    const auto dir = std::filesystem::path(::testing::TempDir()) /
                     ("dos_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                      std::to_string(std::random_device{}()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
  }
  void Touch(const std::filesystem::path& relative) {
    std::filesystem::create_directories((dir_ / relative).parent_path());
    std::ofstream(dir_ / relative) << relative.string();
  }
  // The resolved path relative to the directory, or "error N".
  std::string Resolved(std::string_view name) {
    std::filesystem::path p;
    if (const int error = dos_.Resolve(name, p)) return "error " + std::to_string(error);
    return p.lexically_normal().lexically_relative(dir_).string();
  }

  std::filesystem::path dir_;
  HostDos dos_;
};

TEST_F(DosNames, ExistingNamesMatchWhateverTheirCase) {
  Touch("notes.txt");
  Touch("Sub/Deep/file.Txt");
  Touch("both/ABC");
  Touch("both/abc");
  Touch("variants/aBc");
  Touch("variants/Abc");
  Touch("\xC5\x9F" "ey.txt");  // "şey.txt" in UTF-8 on disk
  Touch("x\xCF\x80.txt");      // "xπ.txt": CP857 has no π
  const struct {
    const char* name;
    const char* path;
  } cases[] = {
      {"NOTES.TXT", "notes.txt"},
      {"notes.txt", "notes.txt"},
      {"SUB\\DEEP\\FILE.TXT", "Sub/Deep/file.Txt"},
      {"sub/deep\\FILE.txt", "Sub/Deep/file.Txt"},
      {"both\\abc", "both/abc"},         // an exact match wins
      {"both\\Abc", "both/ABC"},         // else the first variant in byte order
      {"VARIANTS\\ABC", "variants/Abc"},
      {"\x9E" "EY.TXT", "\xC5\x9F" "ey.txt"},  // CP857 "ŞEY.TXT"
      {"NEW.COM", "NEW.COM"},            // a new file gets the name as given
      {"X.TXT", "X.TXT"},                // not "xπ.txt" less the letter CP857 lacks
      {"sub\\New.Com", "Sub/New.Com"},
      {".\\NOTES.TXT", "notes.txt"},
      {"SUB\\..\\NOTES.TXT", "notes.txt"},
      {".COM", "error 2"},               // no base name
      {"SUB\\", "error 2"},
      {"NODIR\\X.COM", "error 3"},
      {"NOTES.TXT\\X.COM", "error 3"},    // a file is no directory
      {".HIDDEN\\X.COM", "error 3"},
      {"SUB\\\\X.COM", "error 3"},
  };
  for (const auto& c : cases) EXPECT_EQ(Resolved(c.name), c.path) << c.name;
}

TEST_F(DosNames, CreateAndOpenThroughResolvedNames) {
  Touch("Sub/keep.txt");
  int h = -1;
  ASSERT_EQ(dos_.Create("SUB\\OUT.COM", h), 0);
  int done = 0;
  EXPECT_EQ(dos_.Write(h, "hi", 2, done), 0);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(dos_.Commit(h), 0);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Sub" / "OUT.COM"));
  EXPECT_EQ(dos_.Open("sub\\out.com", pc::Access::kRead, h), 0);
  char text[4];
  EXPECT_EQ(dos_.Read(h, text, 4, done), 0);
  EXPECT_EQ(std::string(text, static_cast<std::size_t>(done)), "hi");
  // Reading needs an open handle; writing one opened for reading is denied.
  EXPECT_EQ(dos_.Write(h, "x", 1, done), pc::doserr::kAccessDenied);
  EXPECT_EQ(dos_.Close(h), 0);
  EXPECT_EQ(dos_.Close(h), pc::doserr::kInvalidHandle);
  EXPECT_EQ(dos_.Open("SUB", pc::Access::kRead, h), pc::doserr::kAccessDenied);
  EXPECT_EQ(dos_.Open("SUB\\KEEP.TXT", pc::Access::kNone, h), pc::doserr::kInvalidAccess);
  EXPECT_EQ(dos_.TakeDeviceError(), -1);
}

// A created file takes the place of the old one only when committed: it is
// written under another name beside it, a close without commit leaves the
// old file as it was, and nothing else stays behind either way.
TEST_F(DosNames, CreatedFilesReplaceTheOldOneOnlyWhenCommitted) {
  namespace fs = std::filesystem;
  std::ofstream(dir_ / "OLD.COM") << "old";
  fs::permissions(dir_ / "OLD.COM", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  std::ofstream(dir_ / "target.txt") << "pointed at";
  fs::create_symlink(dir_ / "target.txt", dir_ / "LINK.COM");
  const auto files = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const auto write = [&](const char* name, bool commit) {
    int h = -1;
    EXPECT_EQ(dos_.Create(name, h), 0) << name;
    int done = 0;
    EXPECT_EQ(dos_.Write(h, "new", 3, done), 0);
    EXPECT_EQ(commit ? dos_.Commit(h) : dos_.Close(h), 0) << name;
  };
  const auto read = [&](const char* name) {
    std::ifstream in(dir_ / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };

  write("OLD.COM", false);
  EXPECT_EQ(read("OLD.COM"), "old");
  EXPECT_EQ(files(), (std::vector<std::string>{"LINK.COM", "OLD.COM", "target.txt"}));
  write("old.com", true);
  EXPECT_EQ(read("OLD.COM"), "new");
  EXPECT_EQ(fs::status(dir_ / "OLD.COM").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
      << "a replaced file keeps its permission bits";
  // A link given as the output stays; the file it leads to is replaced.
  write("LINK.COM", true);
  EXPECT_TRUE(fs::is_symlink(dir_ / "LINK.COM"));
  EXPECT_EQ(read("target.txt"), "new");
  // A new file gets read and write for all, less the umask.
  const mode_t mask = ::umask(022);
  write("NEW.COM", true);
  ::umask(mask);
  EXPECT_EQ(fs::status(dir_ / "NEW.COM").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(files(), (std::vector<std::string>{"LINK.COM", "NEW.COM", "OLD.COM", "target.txt"}));
}

// A created file is open for reading too: before Commit, every call but
// Write finds it as written so far, and bytes written after a read land
// where the read left off.
TEST_F(DosNames, CreatedFilesReadBackWhatWasWritten) {
  int h = -1;
  ASSERT_EQ(dos_.Create("NEW.COM", h), 0);
  int done = 0;
  EXPECT_EQ(dos_.Write(h, "hello", 5, done), 0);
  const auto readFromStart = [&](int count) {
    std::uint64_t position = 99;
    EXPECT_EQ(dos_.Seek(h, 0, pc::SeekFrom::kStart, position), 0);
    EXPECT_EQ(position, 0u);
    std::string bytes(static_cast<std::size_t>(count), '\0');
    int got = 0;
    EXPECT_EQ(dos_.Read(h, bytes.data(), count, got), 0);
    bytes.resize(static_cast<std::size_t>(got));
    return bytes;
  };
  EXPECT_EQ(readFromStart(2), "he");
  EXPECT_EQ(dos_.Write(h, "XY", 2, done), 0);
  EXPECT_EQ(readFromStart(8), "heXYo");
  EXPECT_EQ(dos_.Commit(h), 0);
  std::ifstream in(dir_ / "NEW.COM");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "heXYo");
}

// A link given as the target is written through, whatever leads to the
// file: a chain of links, one to another folder, one that leads nowhere
// yet. Each link stays as it was, the file at its end holds the new bytes,
// and nothing else is left in either folder. A hard link is split: the
// other name keeps the old bytes. A loop of links and a link to a folder
// are refused.
TEST_F(DosNames, LinksAreWrittenThrough) {
  namespace fs = std::filesystem;
  Touch("real/T.COM");
  Touch("real/HARD.COM");
  fs::create_hard_link(dir_ / "real/HARD.COM", dir_ / "OTHER.COM");
  fs::create_symlink("real/T.COM", dir_ / "ONE.COM");
  fs::create_symlink("ONE.COM", dir_ / "TWO.COM");
  fs::create_symlink(dir_ / "real/NEW.COM", dir_ / "DANGLING.COM");
  fs::create_symlink("real/HARD.COM", dir_ / "TOHARD.COM");
  fs::create_symlink("LOOPB.COM", dir_ / "LOOPA.COM");
  fs::create_symlink("LOOPA.COM", dir_ / "LOOPB.COM");
  fs::create_symlink("real", dir_ / "FOLDER.COM");
  const auto tree = [&] {
    std::vector<std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(dir_)) {
      const std::string link = e.is_symlink() ? " -> " + fs::read_symlink(e).string() : "";
      entries.push_back(e.path().lexically_relative(dir_).string() + link);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
  };
  const std::vector<std::string> before = tree();
  const struct {
    const char* name;
    int error;
    const char* written;  // the file that holds the bytes
  } cases[] = {
      {"TWO.COM", 0, "real/T.COM"},
      {"DANGLING.COM", 0, "real/NEW.COM"},
      {"TOHARD.COM", 0, "real/HARD.COM"},
      {"LOOPA.COM", pc::doserr::kPathNotFound, nullptr},
      {"FOLDER.COM", pc::doserr::kAccessDenied, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int h = -1;
    ASSERT_EQ(dos_.Create(c.name, h), c.error);
    if (c.error != 0) continue;
    int done = 0;
    EXPECT_EQ(dos_.Write(h, "new", 3, done), 0);
    EXPECT_EQ(dos_.Commit(h), 0);
    std::ifstream in(dir_ / c.written);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
  }
  std::vector<std::string> expected = before;
  expected.push_back("real/NEW.COM");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(tree(), expected);
  std::ifstream other(dir_ / "OTHER.COM");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(other), {}), "real/HARD.COM");
}

// Offsets and positions are as wide as the host's: a sparse file of 4 GiB
// and 6 bytes is read at its end, and a position before the start is a
// seek error.
TEST_F(DosNames, PositionsAreAsWideAsTheHosts) {
  constexpr std::uint64_t k4GiB = std::uint64_t{1} << 32;
  {
    std::ofstream out(dir_ / "BIG.TXT");
    out << "hello\n";
  }
  std::filesystem::resize_file(dir_ / "BIG.TXT", k4GiB);
  {
    std::ofstream out(dir_ / "BIG.TXT", std::ios::app);
    out << "world\n";
  }
  int h = -1;
  ASSERT_EQ(dos_.Open("BIG.TXT", pc::Access::kRead, h), 0);
  std::uint64_t position = 0;
  EXPECT_EQ(dos_.Seek(h, 0, pc::SeekFrom::kEnd, position), 0);
  EXPECT_EQ(position, k4GiB + 6);
  EXPECT_EQ(dos_.Seek(h, -6, pc::SeekFrom::kCurrent, position), 0);
  EXPECT_EQ(position, k4GiB);
  char bytes[6];
  int done = 0;
  EXPECT_EQ(dos_.Read(h, bytes, 6, done), 0);
  EXPECT_EQ(std::string(bytes, 6), "world\n");
  EXPECT_EQ(dos_.Seek(h, -1, pc::SeekFrom::kStart, position), pc::doserr::kSeekError);
  EXPECT_EQ(dos_.Close(h), 0);
}

// The temporary file beside a target has a short name of its own, so a
// target name of any length the file system takes is written, and nothing
// else is left beside it; a longer one is refused at once as a bad path.
TEST_F(DosNames, TargetsOfEveryLengthTheFileSystemTakesAreWritten) {
  namespace fs = std::filesystem;
  for (const std::size_t length : {1, 10, 247, 248, 255, 256}) {
    SCOPED_TRACE("a name of " + std::to_string(length) + " bytes");
    const std::string name = length == 1 ? "A" : "A." + std::string(length - 2, 'x');
    const std::string path = "in/" + name;
    fs::remove_all(dir_ / "in");
    fs::create_directory(dir_ / "in");
    int h = -1;
    if (length > 255) {
      EXPECT_EQ(dos_.Create(path, h), pc::doserr::kPathNotFound);
      EXPECT_EQ(dos_.CreatePath(path, h), pc::doserr::kPathNotFound);
      EXPECT_TRUE(fs::is_empty(dir_ / "in"));
      continue;
    }
    ASSERT_EQ(dos_.Create(path, h), 0);
    EXPECT_EQ(dos_.Commit(h), 0);
    ASSERT_EQ(dos_.CreatePath(path, h), 0);
    EXPECT_EQ(dos_.Commit(h), 0);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_ / "in")) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{name});
  }
}

// Paths as the shell gives them are taken as they are: no case folding, a
// blank is part of a name, "/" separates; the same rules of replacing and
// of regular files hold.
TEST_F(DosNames, HostPathsAreTakenExactly) {
  Touch("notes.txt");
  Touch("with blank/Ab c.txt");
  int h = -1;
  EXPECT_EQ(dos_.OpenPath("NOTES.TXT", pc::Access::kRead, h), pc::doserr::kFileNotFound);
  ASSERT_EQ(dos_.OpenPath("notes.txt", pc::Access::kRead, h), 0);
  EXPECT_EQ(dos_.Close(h), 0);
  ASSERT_EQ(dos_.OpenPath((dir_ / "with blank/Ab c.txt").string(), pc::Access::kRead, h), 0) << "an absolute path";
  EXPECT_EQ(dos_.Close(h), 0);
  ASSERT_EQ(dos_.CreatePath("with blank/New File.com", h), 0);
  EXPECT_EQ(dos_.Commit(h), 0);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "with blank" / "New File.com"));
  EXPECT_EQ(dos_.OpenPath("with blank", pc::Access::kRead, h), pc::doserr::kAccessDenied);
  EXPECT_EQ(dos_.OpenPath("", pc::Access::kRead, h), pc::doserr::kFileNotFound);
}

// Only regular files are read or written: a FIFO, a device and a directory
// are refused at once with 5, whichever way they are named.
TEST_F(DosNames, OnlyRegularFilesAreOpenedOrReplaced) {
  namespace fs = std::filesystem;
  ASSERT_EQ(::mkfifo((dir_ / "PIPE").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir_ / "ZERO.TXT");
  fs::create_symlink(dir_ / "PIPE", dir_ / "TOPIPE.TXT");
  fs::create_directory(dir_ / "DIR.COM");
  for (const char* name : {"PIPE", "ZERO.TXT", "TOPIPE.TXT", "DIR.COM"}) {
    for (const pc::Access access : {pc::Access::kRead, pc::Access::kWrite, pc::Access::kReadWrite}) {
      int h = -1;
      EXPECT_EQ(dos_.Open(name, access, h), pc::doserr::kAccessDenied) << name;
    }
  }
  int h = -1;
  for (const char* name : {"PIPE", "ZERO.TXT", "TOPIPE.TXT", "DIR.COM"}) {
    EXPECT_EQ(dos_.Create(name, h), pc::doserr::kAccessDenied) << name;
  }
  EXPECT_TRUE(fs::is_fifo(dir_ / "PIPE"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "TOPIPE.TXT"));
}

// Right after each failure, the host's error is that failure's own, or none
// where no system call failed, whatever failed before it: a folder refused
// as a file (EISDIR) comes first each time.
TEST_F(DosNames, EachFailureGivesItsOwnSystemError) {
  Touch("Sub/x.txt");
  int file = -1;
  ASSERT_EQ(dos_.Open("SUB\\X.TXT", pc::Access::kRead, file), 0);
  int h = -1;
  int done = 0;
  char byte = 0;
  std::uint64_t position = 0;
  const struct {
    const char* what;
    std::function<int()> call;
    int code;
    int systemError;
  } cases[] = {
      {"a folder not found", [&] { return dos_.Open("NODIR\\X.TXT", pc::Access::kRead, h); }, pc::doserr::kPathNotFound, 0},
      {"a folder not found to create in", [&] { return dos_.Create("NODIR\\X.COM", h); }, pc::doserr::kPathNotFound, 0},
      {"no base name", [&] { return dos_.Open(".COM", pc::Access::kRead, h); }, pc::doserr::kFileNotFound, 0},
      {"a name the locale cannot hold", [&] { return dos_.Open("A\xE7", pc::Access::kRead, h); }, pc::doserr::kFileNotFound,
       0},
      {"an empty path", [&] { return dos_.CreatePath("", h); }, pc::doserr::kFileNotFound, 0},
      {"no access asked", [&] { return dos_.Open("SUB\\X.TXT", pc::Access::kNone, h); }, pc::doserr::kInvalidAccess, 0},
      {"a seek before the start", [&] { return dos_.Seek(file, -1, pc::SeekFrom::kStart, position); },
       pc::doserr::kSeekError, 0},
      {"a handle not open", [&] { return dos_.Read(1234, &byte, 1, done); }, pc::doserr::kInvalidHandle, 0},
      {"a handle not created", [&] { return dos_.Commit(file); }, pc::doserr::kInvalidHandle, 0},
      {"a file not found", [&] { return dos_.Open("MISSING.TXT", pc::Access::kRead, h); }, pc::doserr::kFileNotFound,
       ENOENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(dos_.Open("SUB", pc::Access::kRead, h), pc::doserr::kAccessDenied);
    ASSERT_EQ(dos_.LastSystemError(), EISDIR);
    EXPECT_EQ(c.call(), c.code);
    EXPECT_EQ(dos_.LastSystemError(), c.systemError);
  }
  EXPECT_EQ(dos_.Close(file), 0);
}

// A folder is read once for many names, but what changed in it since, by
// another program or by this one, counts at the next lookup.
TEST_F(DosNames, NamesFollowTheFolderAsItChanges) {
  Touch("notes.txt");
  Touch("Sub/x.txt");
  EXPECT_EQ(Resolved("NOTES.TXT"), "notes.txt");
  EXPECT_EQ(Resolved("SHOW.COM"), "SHOW.COM");
  EXPECT_EQ(Resolved("SUB\\X.TXT"), "Sub/x.txt");

  Touch("NOTES.txt");  // before notes.txt in byte order
  Touch("show.com");
  std::filesystem::remove(dir_ / "Sub/x.txt");
  Touch("Sub/X.txt");
  EXPECT_EQ(Resolved("NOTES.TXT"), "NOTES.txt");
  EXPECT_EQ(Resolved("SHOW.COM"), "show.com");
  EXPECT_EQ(Resolved("SUB\\X.TXT"), "Sub/X.txt");

  int h = -1;
  EXPECT_EQ(Resolved("new.com"), "new.com");
  ASSERT_EQ(dos_.Create("NEW.COM", h), 0);
  ASSERT_EQ(dos_.Commit(h), 0);
  EXPECT_EQ(Resolved("new.com"), "NEW.COM");
}

TEST_F(DosNames, SameFileComparesTheFilesThemselves) {
  Touch("show.com");
  Touch("other.com");
  Touch("Sub/x.txt");
  std::filesystem::create_symlink(dir_ / "show.com", dir_ / "link.com");
  std::filesystem::create_hard_link(dir_ / "show.com", dir_ / "hard.com");
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"SHOW.COM", "show.com", true},
      {"SHOW.COM", "LINK.COM", true},
      {"SHOW.COM", "HARD.COM", true},
      {"SHOW.COM", "SUB\\..\\SHOW.COM", true},
      {"SHOW.COM", "OTHER.COM", false},
      {"SHOW.COM", "MISSING.COM", false},
      {"MISSING.COM", "MISSING.COM", false},  // nothing there to destroy
  };
  for (const auto& c : cases) EXPECT_EQ(dos_.SameFile(c.a, c.b), c.same) << c.a << " " << c.b;
}

// The program's own executable is the file this process runs, not a file
// of that name in the current directory.
TEST_F(DosNames, OpenProgramOpensTheRunningExecutable) {
  Touch("dorvekap");
  const std::filesystem::path running = std::filesystem::read_symlink("/proc/self/exe");
  struct stat expected {};
  ASSERT_EQ(::stat(running.c_str(), &expected), 0) << running;
  int h = -1;
  ASSERT_EQ(dos_.OpenProgram(h), 0);
  struct stat opened {};
  ASSERT_EQ(::fstat(h, &opened), 0);
  EXPECT_EQ(opened.st_dev, expected.st_dev);
  EXPECT_EQ(opened.st_ino, expected.st_ino);
  int done = 0;
  EXPECT_EQ(dos_.Write(h, "x", 1, done), pc::doserr::kAccessDenied) << "opened for reading only";
  EXPECT_EQ(dos_.Close(h), 0);
}

TEST_F(DosNames, SamePathComparesTheFilesOfPathsTakenExactly) {
  Touch("with blank/show.com");
  Touch("other.com");
  std::filesystem::create_symlink(dir_ / "with blank/show.com", dir_ / "link.com");
  const struct {
    std::string a;
    std::string b;
    bool same;
  } cases[] = {
      {"with blank/show.com", "with blank/../with blank/./show.com", true},
      {"with blank/show.com", (dir_ / "with blank/show.com").string(), true},
      {"with blank/show.com", "link.com", true},
      {"with blank/show.com", "with blank/SHOW.COM", false},  // no case-insensitive match
      {"with blank/show.com", "other.com", false},
      {"missing.com", "missing.com", false},
      {"", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(dos_.SamePath(c.a, c.b), c.same) << c.a << " " << c.b;
}

// The failures that a real file system cannot be made to give in a test,
// as the number the user reads once the file module has added 19 to a
// device error: a write-protected disk is 19, a drive not ready 21.
TEST(DosErrors, DeviceFailuresShowAsTheNumbersOfTheirDevice) {
  const struct {
    int errnoValue;
    bool writing;
    int shown;
  } cases[] = {
      {EROFS, true, 19},
      {ENOMEDIUM, false, 21},
      {EIO, true, 29},
      {EIO, false, 30},
  };
  for (const auto& c : cases) {
    int deviceError = -1;
    ASSERT_EQ(DosCodeOfErrno(c.errnoValue, c.writing, deviceError), pc::kDeviceErrorReturn) << c.errnoValue;
    EXPECT_EQ(19 + deviceError, c.shown) << c.errnoValue;
  }
}

TEST(DosErrors, ADeviceErrorIsTakenOnce) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("dos_device_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  std::filesystem::create_symlink("/proc/self/mem", dir / "MEM");
  HostDos dos(dir);
  int h = -1;
  ASSERT_EQ(dos.Open("MEM", pc::Access::kRead, h), 0);
  char byte;
  int done = 0;
  EXPECT_EQ(dos.Read(h, &byte, 1, done), pc::kDeviceErrorReturn);
  EXPECT_EQ(dos.TakeDeviceError(), pc::deverr::kReadFault);
  EXPECT_EQ(dos.TakeDeviceError(), -1);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace host
