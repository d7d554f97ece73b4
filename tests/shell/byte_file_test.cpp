/*
 * Checks ByteFile against a real file in a temporary directory, reached through a HostDos rooted
 * there. The fixture writes 25 known bytes, and the tests open, seek and read them, with each call
 * reporting through an error variable that is 0 on success. One test compares the running
 * executable with what OpenProgram gives.
 */
#include "shell/byte_file.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "host/host_dos.h"
#include "support/files.h"

namespace shell {
namespace {

class ByteFileTest : public ::testing::Test {
 protected:
  // Byte i holds 100 + i, so the byte at position p, counted from one, is 99 + p: position 21
  // holds 120. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    std::string bytes(25, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(100 + i);
    ASSERT_TRUE(support::WriteFile(dir / "DATA.BIN", bytes));
  }
  // The order matters: dos is built from the directory's path and file from dos, and they are
  // destroyed in reverse.
  support::TempDir dir;
  host::HostDos dos{dir.path()};
  ByteFile file{dos};
  std::array<std::uint8_t, 10> buffer{};
  // Starting at -1, a result that a call leaves unset cannot pass for 0.
  int done = -1;
  int error = -1;
  std::uint64_t value = 0;
};

TEST_F(ByteFileTest, PositionsCountFromOneAndReadsStopAtTheEnd) {
  // The file was written as DATA.BIN, so this also checks that case does not matter.
  file.Open("data.bin", error);
  ASSERT_EQ(error, 0);
  file.NextPosition(value, error);
  EXPECT_EQ(value, 1u);

  file.Read(buffer.data(), 10, done, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(done, 10);
  EXPECT_EQ(buffer[0], 100);
  file.NextPosition(value, error);
  EXPECT_EQ(value, 11u);

  file.Length(value, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(value, 25u);
  file.NextPosition(value, error);
  EXPECT_EQ(value, 11u) << "taking the length leaves the position";

  // Positions 21 to 25 are left, so a request for 10 gives 25 - 21 + 1 = 5 bytes, 120 to 124.
  file.SetPosition(21, error);
  EXPECT_EQ(error, 0);
  file.Read(buffer.data(), 10, done, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(done, 5) << "fewer bytes near the end, without an error";
  EXPECT_EQ(buffer[0], 120);
  EXPECT_EQ(buffer[4], 124);

  file.Read(buffer.data(), 10, done, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(done, 0);

  file.SetPosition(1, error);
  file.Read(buffer.data(), 1, done, error);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(buffer[0], 100);

  file.Close(error);
  EXPECT_EQ(error, 0);
}

TEST_F(ByteFileTest, FailuresAreDosCodes) {
  file.Open("MISSING.BIN", error);
  EXPECT_EQ(error, pc::doserr::kFileNotFound);
  file.Read(buffer.data(), 10, done, error);
  EXPECT_EQ(error, pc::doserr::kInvalidHandle) << "nothing is open";
  file.Length(value, error);
  EXPECT_EQ(error, pc::doserr::kInvalidHandle);

  std::filesystem::create_directory(dir / "SUB");
  file.Open("SUB", error);
  EXPECT_EQ(error, pc::doserr::kAccessDenied);

  file.Open("DATA.BIN", error);
  ASSERT_EQ(error, 0);
  file.SetPosition(0, error);
  EXPECT_NE(error, 0) << "position 0 lies before the first byte";
}

TEST_F(ByteFileTest, OpenProgramReadsTheRunningExecutable) {
  const std::string running = support::ReadFile(std::filesystem::read_symlink("/proc/self/exe"));
  ASSERT_GE(running.size(), buffer.size());
  file.OpenProgram(error);
  ASSERT_EQ(error, 0);
  file.Length(value, error);
  EXPECT_EQ(value, running.size());
  file.Read(buffer.data(), static_cast<int>(buffer.size()), done, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), running.substr(0, buffer.size()));
}

}  // namespace
}  // namespace shell
