// Opening by mode letters, the 50 records, writing, the error codes of real
// failures and the further operations.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>

#include "fileio/file_fixture.h"

namespace fileio {
namespace {

class FileTableTest : public FileFixture {};

// What a file opened by each set of mode letters lets a caller do: read it
// line by line (a buffered text file), read its bytes, write to it, and
// what the file holds after "XY" was written at its start.
TEST_F(FileTableTest, ModeLettersDecideWhatTheFileDoes) {
  const std::string text = "abc\r\ndef\r\n";
  const struct {
    const char* mode;
    std::int16_t size;
    const char* line;   // FileReadLine
    const char* chars;  // FileReadChars of 5 bytes
    int writeCode;      // FileWriteText of "XY"
    std::string after;  // the file once closed
  } cases[] = {
      {"RT", 0, "abc", "abc", code::kModeMismatch, text},
      {"rt", 0, "abc", "abc", code::kModeMismatch, text},
      {"TR", 100, "abc", "abc", code::kModeMismatch, text},
      {"R", 64, "", "abc\r\n", code::kModeMismatch, text},  // buffered: no writing
      {"R", 0, "", "abc\r\n", pc::doserr::kAccessDenied, text},
      {"RW", 64, "", "abc\r\n", 0, "abc\r\nXYf\r\n"},   // read-write is never buffered
      {"RWT", 0, "", "", 0, "XYc\r\ndef\r\n"},            // unbuffered text: no reading
      {"W", 0, "", "", 0, "XYc\r\ndef\r\n"},
      {"CW", 1, "", "", 0, "XY"},
      {"C", 0, "", "", 0, "XY"},
      {"R-R+x", 0, "", "abc\r\n", pc::doserr::kAccessDenied, text},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Put("IN.TXT", text);
    const FileHandle h = Open("IN.TXT", c.mode, c.size);
    EXPECT_EQ(FileReadLine(files_, h), c.line);
    FileSeek(files_, h, 1);
    EXPECT_EQ(FileReadChars(files_, h, 5), c.chars);
    EXPECT_EQ(FileWriteText(files_, h, "XY"), c.writeCode);
    // A created file replaces the old one when it is committed.
    if (c.mode[0] == 'C') {
      EXPECT_EQ(FileCommit(files_, h), 0);
    } else {
      FileClose(files_, h);
    }
    EXPECT_EQ(Get("IN.TXT"), c.after);
  }
}

TEST_F(FileTableTest, OpenRefusals) {
  Put("IN.TXT", "x");
  EXPECT_EQ(OpenError("IN.TXT", "RT", -1), 1);
  EXPECT_EQ(OpenError("IN.TXT", "A"), 12);  // no access letter
  EXPECT_EQ(OpenError("IN.TXT", "T"), 12);
  // An error already set: nothing is opened and the error stays.
  FileHandle h = 33;
  int error = 21;
  FileOpen(files_, "IN.TXT", "RT", 0, h, error);
  EXPECT_EQ(error, 21);
  EXPECT_EQ(h, 33);
  EXPECT_EQ(files_.Find(0), nullptr);
}

TEST_F(FileTableTest, RealFailuresGiveDosCodes) {
  Put("FILE.TXT", "x");
  std::filesystem::create_directory(dir_ / "SUB");
  const struct {
    const char* name;
    const char* mode;
    int code;
  } cases[] = {
      {"MISSING.TXT", "RT", 2},
      {"NODIR\\X.TXT", "RT", 3},
      {"NODIR\\X.COM", "CW", 3},
      {"FILE.TXT\\X.TXT", "RT", 3},  // a file where a directory should be
      {"SUB", "RT", 5},              // a directory opened as a file
      {"SUB", "CW", 5},
      {".COM", "CW", 2},             // no base name: no hidden file either
      {".HID\\X.COM", "CW", 3},
      {"", "RT", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OpenError(c.name, c.mode), c.code) << c.name << " " << c.mode;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / ".COM"));
  EXPECT_EQ(files_.Find(0), nullptr);  // no failure fills a record
}

TEST_F(FileTableTest, HandlesAreTheLowestFreeRecords) {
  Put("IN.TXT", "x");
  EXPECT_EQ(Open("IN.TXT", "RT"), 0);
  EXPECT_EQ(Open("IN.TXT", "RT"), 1);
  EXPECT_EQ(Open("IN.TXT", "RT"), 2);
  FileClose(files_, 1);
  EXPECT_EQ(Open("IN.TXT", "RT"), 1);
  FileCloseAll(files_);
  EXPECT_EQ(Open("IN.TXT", "RT"), 0);
}

TEST_F(FileTableTest, TheFiftyFirstOpenFailsAndClosesItsHandle) {
  Put("IN.TXT", "x");
  for (int i = 0; i < kMaxFiles; ++i) EXPECT_EQ(Open("IN.TXT", "R"), i);
  const int before = OpenDescriptors();
  EXPECT_EQ(OpenError("IN.TXT", "R"), 4);
  EXPECT_EQ(OpenDescriptors(), before);
  FileCloseAll(files_);
  EXPECT_EQ(OpenDescriptors(), before - kMaxFiles);
}

TEST_F(FileTableTest, InvalidHandles) {
  for (const FileHandle h : {-1, 0, 49, 50}) {
    EXPECT_EQ(FileGetError(files_, h), 6) << h;
    EXPECT_EQ(FileWriteText(files_, h, "x"), 6) << h;
    EXPECT_EQ(FileReadLine(files_, h), "") << h;
    FileSetError(files_, h, 3);
    FileClose(files_, h);
    EXPECT_EQ(FileAtEnd(files_, h), -1) << h;
  }
}

TEST_F(FileTableTest, WritingIsUnbufferedAndOnlyForUnbufferedFiles) {
  Put("OUT.COM", "");
  const FileHandle out = Open("OUT.COM", "W", 1);
  EXPECT_EQ(FileWriteText(files_, out, "ABC"), 0);
  EXPECT_EQ(Get("OUT.COM"), "ABC");  // on disk before any close
  EXPECT_EQ(FileWriteText(files_, out, ""), 0);
  EXPECT_EQ(Get("OUT.COM"), "ABC");
  EXPECT_EQ(FileWriteLine(files_, out, "de"), 0);
  EXPECT_EQ(FileWriteLine(files_, out, ""), 0);  // an empty line still ends
  EXPECT_EQ(Get("OUT.COM"), "ABCde\r\n\r\n");

  const FileHandle in = Open("OUT.COM", "RT");
  EXPECT_EQ(FileWriteText(files_, in, "zz"), 1);
  EXPECT_EQ(FileGetError(files_, in), 1);
  EXPECT_EQ(FileWriteBlock(files_, in, std::string_view("zz")), 0);
  EXPECT_EQ(FileReadLine(files_, out), "");  // not a buffered text file
  EXPECT_EQ(FileGetError(files_, out), 1);
  EXPECT_EQ(Get("OUT.COM"), "ABCde\r\n\r\n");
}

TEST_F(FileTableTest, ErrorsStayUntilAWriteOverwritesThem) {
  Put("IN.TXT", "A\r\nB\r\n");
  const FileHandle in = Open("IN.TXT", "RT");
  FileSetError(files_, in, 23);
  EXPECT_EQ(FileReadLine(files_, in), "A");
  EXPECT_EQ(FileGetError(files_, in), 23);  // a good read does not clear it

  const FileHandle out = Open("OUT.TXT", "CW");
  FileSetError(files_, out, 23);
  EXPECT_EQ(FileWriteText(files_, out, "x"), 0);
  EXPECT_EQ(FileGetError(files_, out), 0);
}

// A created file replaces the file of its name once committed; until then,
// and for good when it is closed without, the old file stays as it was.
TEST_F(FileTableTest, CreatingReplacesAnExistingFileWhenCommitted) {
  Put("OLD.COM", "old contents");
  FileHandle h = Open("old.com", "CW");
  EXPECT_EQ(FileWriteText(files_, h, "new"), 0);
  EXPECT_EQ(Get("OLD.COM"), "old contents");
  FileClose(files_, h);
  EXPECT_EQ(Get("OLD.COM"), "old contents");

  h = Open("old.com", "CW");
  EXPECT_EQ(FileWriteText(files_, h, "new"), 0);
  EXPECT_EQ(FileCommit(files_, h), 0);
  EXPECT_EQ(files_.Find(h), nullptr) << "the record is free";
  EXPECT_EQ(Get("OLD.COM"), "new");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"OLD.COM"});
}

TEST_F(FileTableTest, AppendModeWritesAtTheEnd) {
  Put("LOG.TXT", "one\r\n");
  const FileHandle h = Open("LOG.TXT", "WA");
  EXPECT_EQ(FileWriteLine(files_, h, "two"), 0);
  EXPECT_EQ(Get("LOG.TXT"), "one\r\ntwo\r\n");
}

// A file too long for the module's 32-bit positions is read all the same:
// FileAtEnd compares the system's own. Its length, which the module gives
// in 32 bits, fails with the seek error, and so does an open that is to
// move to its end where the position there takes more, leaving the table
// as it was.
TEST_F(FileTableTest, FilesPastThirtyTwoBitsAreReadAllTheSame) {
  for (const std::uintmax_t size : {std::uintmax_t{0x7FFFFFFE}, std::uintmax_t{0x7FFFFFFF}, std::uintmax_t{1} << 31,
                                    std::uintmax_t{1} << 32, (std::uintmax_t{1} << 32) + 6}) {
    SCOPED_TRACE(size);
    Put("BIG.TXT", "hello\r\nworld\r\n");
    std::filesystem::resize_file(dir_ / "BIG.TXT", size);
    const FileHandle h = Open("BIG.TXT", "RT");
    EXPECT_EQ(FileAtEnd(files_, h), 0);
    EXPECT_EQ(FileReadLine(files_, h), "hello");
    EXPECT_EQ(FileAtEnd(files_, h), 0);
    EXPECT_EQ(FileReadLine(files_, h), "world");
    EXPECT_EQ(FileAtEnd(files_, h), 0);
    const bool fits = size <= 0x7FFFFFFF;
    EXPECT_EQ(FileLength(files_, h), fits ? static_cast<std::int32_t>(size) : 0);
    EXPECT_EQ(FileGetError(files_, h), fits ? 0 : pc::doserr::kSeekError);
    // The position after the end must fit too.
    EXPECT_EQ(OpenError("BIG.TXT", "RA"), size < 0x7FFFFFFF ? 0 : pc::doserr::kSeekError);
    FileCloseAll(files_);
    EXPECT_EQ(Open("BIG.TXT", "R"), 0) << "the first record is free again";
    FileCloseAll(files_);
  }
}

TEST_F(FileTableTest, AFullDiskIsAShortWrite) {
  const FileHandle h = Open("FULL.COM", "CW");
  dos_.Inject(support::Fault::kDiskFull, 2);
  EXPECT_EQ(FileWriteText(files_, h, "data"), code::kShortWrite);
  EXPECT_EQ(FileGetError(files_, h), code::kShortWrite);
  EXPECT_EQ(FileWriteBlock(files_, h, std::string_view("data")), 0);
  EXPECT_EQ(FileWriteLine(files_, h, "x"), code::kShortWrite);
  EXPECT_EQ(FileCommit(files_, h), 0);
  EXPECT_EQ(Get("FULL.COM"), "da");
}

// The bytes of a created file go out to the disk together when it is
// committed; until then its length and position count them all the same.
// A disk that fills up at the commit is the short write a write meeting it
// would have been, and the old file stays.
TEST_F(FileTableTest, AFullDiskAtTheCommitIsAShortWrite) {
  Put("OLD.COM", "old contents");
  const FileHandle h = Open("OLD.COM", "CW");
  ASSERT_EQ(FileWriteText(files_, h, std::string(5000, 'x')), 0);
  ASSERT_EQ(FileWriteText(files_, h, "yz"), 0);
  EXPECT_EQ(FileLength(files_, h), 5002);
  EXPECT_EQ(FilePosition(files_, h), 5003);
  ASSERT_EQ(FileWriteText(files_, h, std::string(3000, 'x')), 0);

  // A file size limit makes a write past 4096 bytes fail as a full disk does.
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const int error = FileCommit(files_, h);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(error, code::kShortWrite);
  EXPECT_EQ(Get("OLD.COM"), "old contents");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"OLD.COM"});
}

// A device error n becomes the code 19 + n, on every kind of call.
TEST_F(FileTableTest, DeviceErrorsBecomeNineteenPlusTheirNumber) {
  using support::Fault;
  Put("IN.TXT", "line\r\n");
  const auto openError = [&](Fault fault, const char* name, const char* mode) {
    dos_.Inject(fault);
    const int error = OpenError(name, mode);
    dos_.Inject(Fault::kNone);
    return error;
  };
  EXPECT_EQ(openError(Fault::kNotReady, "IN.TXT", "RT"), 21);
  EXPECT_EQ(openError(Fault::kWriteProtected, "NEW.COM", "CW"), 19);
  EXPECT_EQ(openError(Fault::kWriteProtected, "IN.TXT", "RT"), 0) << "reading needs no writable disk";

  const FileHandle text = Open("IN.TXT", "RT");
  const FileHandle raw = Open("IN.TXT", "R");
  const FileHandle out = Open("NEW.COM", "CW");
  dos_.Inject(Fault::kReadFault);
  EXPECT_EQ(FileReadLine(files_, text), "");
  EXPECT_EQ(FileGetError(files_, text), 30);
  char bytes[4];
  EXPECT_EQ(FileReadBlock(files_, raw, bytes), 0);
  EXPECT_EQ(FileGetError(files_, raw), 30);
  dos_.Inject(Fault::kWriteProtected);
  EXPECT_EQ(FileWriteText(files_, out, "x"), 19);
  dos_.Inject(Fault::kNone);
  EXPECT_EQ(FileWriteText(files_, out, "x"), 0) << "the device error was taken once";
}

TEST_F(FileTableTest, BlockAndCharacterReads) {
  Put("B.BIN", "AB\r\nCD\r\nEF");
  const FileHandle buffered = Open("B.BIN", "R", 4);
  char six[6];
  EXPECT_EQ(FileReadBlock(files_, buffered, six), 6);
  EXPECT_EQ(std::string(six, 6), "AB\r\nCD");  // a binary file keeps its line ends
  EXPECT_EQ(FilePosition(files_, buffered), 7);
  EXPECT_EQ(FileReadChars(files_, buffered, 300), "\r\nEF");

  const FileHandle text = Open("B.BIN", "RT");
  EXPECT_EQ(FileReadBlock(files_, text, six), 2);  // stops at the line end
  EXPECT_EQ(std::string(six, 2), "AB");
  EXPECT_EQ(FileReadChars(files_, text, 1), "C");

  const FileHandle direct = Open("B.BIN", "R");
  EXPECT_EQ(FileReadChars(files_, direct, 3), "AB\r");
  EXPECT_EQ(FilePosition(files_, direct), 4);

  const FileHandle unbufferedText = Open("B.BIN", "RWT");
  EXPECT_EQ(FileReadBlock(files_, unbufferedText, six), 0);
  EXPECT_EQ(FileGetError(files_, unbufferedText), 1);
}

TEST_F(FileTableTest, BlockWritesAndFlush) {
  Put("W.BIN", "");
  const FileHandle h = Open("W.BIN", "W");
  EXPECT_EQ(FileWriteBlock(files_, h, std::string_view("\0\1\2", 3)), 3);
  FileFlush(files_, h);
  EXPECT_EQ(FileGetError(files_, h), 0);
  EXPECT_EQ(Get("W.BIN"), std::string("\0\1\2", 3));
  EXPECT_EQ(FileLength(files_, h), 3);
  FileSeek(files_, h, 2);
  EXPECT_EQ(FileWriteText(files_, h, "x"), 0);
  EXPECT_EQ(Get("W.BIN"), std::string("\0x\2", 3));
}

TEST_F(FileTableTest, DateAndTimeStamps) {
  Put("D.TXT", "x");
  const FileHandle h = Open("D.TXT", "R");
  FileSetDate(files_, h, "12-25-1999");
  FileSetTime(files_, h, "13:45:31");
  EXPECT_EQ(FileGetDate(files_, h), "12-25-1999");
  EXPECT_EQ(FileGetTime(files_, h), "13:45:30");  // two-second steps

  FileSetDate(files_, h, "3/7/95");  // digit groups; a short year is of the 1900s
  EXPECT_EQ(FileGetDate(files_, h), "03-07-1995");
  EXPECT_EQ(FileGetTime(files_, h), "13:45:30");  // the time stays

  FileSetTime(files_, h, "7.5.8");
  EXPECT_EQ(FileGetTime(files_, h), "07:05:08");
  EXPECT_EQ(FileGetDate(files_, h), "03-07-1995");  // the date stays

  int year = 0, month = 0, day = 0;
  dos_.GetDate(year, month, day);
  FileSetDate(files_, h, "6/15");  // the year from today
  EXPECT_EQ(FileGetDate(files_, h), "06-15-" + std::to_string(year));
  EXPECT_EQ(FileGetError(files_, h), 0);
  EXPECT_EQ(FileGetDate(files_, 17), "");
}

}  // namespace
}  // namespace fileio
