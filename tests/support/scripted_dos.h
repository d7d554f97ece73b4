// DOS services over a test's directory that meet the device faults a test
// arranges: a write-protected medium, a drive that is not ready, a read
// fault, a write that stores less than it was given, a full disk.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "host/host_dos.h"

namespace support {

enum class Fault {
  kNone,
  kWriteProtected,  // creates and writes fail with device error 0
  kNotReady,        // opens, creates and reads fail with device error 2
  kReadFault,       // reads fail with device error 11
  kShortWrite,      // a write stores one byte less than it was given
  kDiskFull,        // writes store nothing once `after` bytes have been written
};

class ScriptedDos final : public host::Files {
 public:
  explicit ScriptedDos(std::filesystem::path dir) : host_(std::move(dir)) {}

  // What standard input holds, read as from a pipe, which cannot be
  // sought. The test's own standard input is never read.
  std::string input;

  // From now on the calls that the fault concerns meet it, once `after` of
  // them have gone through (for kDiskFull: once `after` bytes are written).
  void Inject(Fault fault, long after = 0) {
    fault_ = fault;
    left_ = after;
  }

  int Create(std::string_view name, int& handle) override;
  int Open(std::string_view name, pc::Access access, int& handle) override;
  int OpenPath(const std::string& path, pc::Access access, int& handle) override;
  int CreatePath(const std::string& path, int& handle) override;
  int Commit(int handle) override { return host_.Commit(handle); }
  // The program's executable is the file "dorvekap" of the test's directory.
  int OpenProgram(int& handle) override { return Open("dorvekap", pc::Access::kRead, handle); }
  int Close(int handle) override { return host_.Close(handle); }
  int Read(int handle, void* buffer, int count, int& done) override;
  int Write(int handle, const void* buffer, int count, int& done) override;
  int Seek(int handle, std::int64_t offset, pc::SeekFrom from, std::uint64_t& position) override;
  int Duplicate(int handle, int& copy) override { return host_.Duplicate(handle, copy); }
  int GetStamp(int handle, pc::FileStamp& stamp) override { return host_.GetStamp(handle, stamp); }
  int SetStamp(int handle, pc::FileStamp stamp) override { return host_.SetStamp(handle, stamp); }
  bool SameFile(std::string_view name1, std::string_view name2) const override {
    return host_.SameFile(name1, name2);
  }
  bool SamePath(const std::string& path1, const std::string& path2) const override {
    return host_.SamePath(path1, path2);
  }
  bool IsStream(const std::string& path) const override { return host_.IsStream(path); }
  void GetDate(int& year, int& month, int& day) const override { host_.GetDate(year, month, day); }
  void GetTime(int& hours, int& minutes, int& seconds) const override { host_.GetTime(hours, minutes, seconds); }
  int TakeDeviceError() override;
  // An injected fault is no error of the host's.
  int LastSystemError() const override { return injected_ ? 0 : host_.LastSystemError(); }
  std::string RefusedLink() const override { return injected_ ? "" : host_.RefusedLink(); }
  bool Placed() const override { return !injected_ && host_.Placed(); }

 private:
  // Whether this call meets the fault: true once the calls that go through
  // first are used up.
  bool Meets(bool concerned);
  int DeviceError(int number);

  host::HostDos host_;
  Fault fault_ = Fault::kNone;
  long left_ = 0;
  int deviceError_ = -1;
  bool injected_ = false;  // the last failure was an injected one
  std::size_t inputRead_ = 0;  // of `input`
};

}  // namespace support
