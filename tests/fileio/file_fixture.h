// A file table over a fresh directory of its own, on a disk that meets the
// device faults a test injects.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/FILEQ.h"
#include "support/scripted_dos.h"

namespace fileio {

class FileFixture : public ::testing::Test {
 protected:
  FileFixture()
      : dir_(std::filesystem::path(::testing::TempDir()) /
             ("fileio_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
              std::to_string(std::random_device{}()))),
        dos_(MakeDir(dir_)),
        files_(dos_) {}
  ~FileFixture() override {
    FileCloseAll(files_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  void Put(const std::string& name, std::string_view bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Opens and expects success.
  FileHandle Open(std::string_view name, std::string_view mode, std::int16_t bufferSize = 0) {
    FileHandle handle = -1;
    int error = 0;
    FileOpen(files_, name, mode, bufferSize, handle, error);
    EXPECT_EQ(error, 0) << name << " " << mode;
    return handle;
  }
  // The error of an open.
  int OpenError(std::string_view name, std::string_view mode, std::int16_t bufferSize = 0) {
    FileHandle handle = -1;
    int error = 0;
    FileOpen(files_, name, mode, bufferSize, handle, error);
    return error;
  }

  // Every line as the conversion reads them: until FileAtEnd.
  std::vector<std::string> ReadAllLines(FileHandle handle) {
    std::vector<std::string> lines;
    while (FileAtEnd(files_, handle) == 0 && lines.size() < 10000) lines.push_back(FileReadLine(files_, handle));
    return lines;
  }

  // Open host descriptors of this process.
  static int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
  }

  static std::filesystem::path MakeDir(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
  }

  std::filesystem::path dir_;
  support::ScriptedDos dos_;
  FileTable files_;
};

}  // namespace fileio
