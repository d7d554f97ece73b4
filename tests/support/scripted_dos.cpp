/*
 * Forwards file calls to the host's DOS unless the injected fault applies. Meets decides that and
 * counts down the calls let through, DeviceError notes the error number and returns the common
 * failure code, and TakeDeviceError then hands the number out once.
 */
#include "support/scripted_dos.h"

#include <algorithm>

namespace support {

using pc::deverr::kNotReady;
using pc::deverr::kReadFault;
using pc::deverr::kWriteProtect;

// With `after` 2, two concerned calls pass and the third and later ones fail. A call may ask about
// several faults, but one at most is set, so the countdown moves once per call. Clearing injected_
// first keeps an earlier injected failure from hiding a later error of the host's.
bool ScriptedDos::Meets(bool concerned) {
  injected_ = false;
  if (!concerned) return false;
  if (left_ > 0) {
    --left_;
    return false;
  }
  return true;
}

int ScriptedDos::DeviceError(int number) {
  deviceError_ = number;
  injected_ = true;
  return pc::kDeviceErrorReturn;
}

int ScriptedDos::Create(std::string_view name, int& handle) {
  if (Meets(fault_ == Fault::kWriteProtected)) return DeviceError(kWriteProtect);
  if (Meets(fault_ == Fault::kNotReady)) return DeviceError(kNotReady);
  return host_.Create(name, handle);
}

int ScriptedDos::Open(std::string_view name, pc::Access access, int& handle) {
  if (Meets(fault_ == Fault::kNotReady)) return DeviceError(kNotReady);
  return host_.Open(name, access, handle);
}

int ScriptedDos::CreatePath(const std::string& path, int& handle) {
  if (Meets(fault_ == Fault::kWriteProtected)) return DeviceError(kWriteProtect);
  if (Meets(fault_ == Fault::kNotReady)) return DeviceError(kNotReady);
  return host_.CreatePath(path, handle);
}

int ScriptedDos::OpenPath(const std::string& path, pc::Access access, int& handle) {
  if (Meets(fault_ == Fault::kNotReady)) return DeviceError(kNotReady);
  return host_.OpenPath(path, access, handle);
}

int ScriptedDos::Read(int handle, void* buffer, int count, int& done) {
  done = 0;
  if (Meets(fault_ == Fault::kNotReady)) return DeviceError(kNotReady);
  if (Meets(fault_ == Fault::kReadFault)) return DeviceError(kReadFault);
  if (handle == pc::kStandardInput) {
    // With 10 bytes of input, 8 already read and 4 asked for, the piece is 2. The next read gives
    // 0 bytes and still succeeds, which is the end of the input.
    const std::size_t piece = std::min(static_cast<std::size_t>(count), input.size() - inputRead_);
    std::copy_n(input.data() + inputRead_, piece, static_cast<char*>(buffer));
    inputRead_ += piece;
    done = static_cast<int>(piece);
    return 0;
  }
  return host_.Read(handle, buffer, count, done);
}

int ScriptedDos::Seek(int handle, std::int64_t offset, pc::SeekFrom from, std::uint64_t& position) {
  // A pipe cannot be sought: the host's device error.
  if (handle == pc::kStandardInput) return DeviceError(pc::deverr::kGeneralFailure);
  return host_.Seek(handle, offset, from, position);
}

int ScriptedDos::Write(int handle, const void* buffer, int count, int& done) {
  done = 0;
  if (Meets(fault_ == Fault::kWriteProtected)) return DeviceError(kWriteProtect);
  if (Meets(fault_ == Fault::kShortWrite)) count = std::max(count - 1, 0);
  // Here left_ counts bytes of room, not calls, so Meets is not asked. With room for 10, two
  // writes of 8 store 8 and then 2, and later ones nothing; each still returns the host's result.
  if (fault_ == Fault::kDiskFull) {
    const long room = left_;
    count = static_cast<int>(std::min<long>(count, room));
    left_ = room - count;
  }
  return host_.Write(handle, buffer, count, done);
}

int ScriptedDos::TakeDeviceError() {
  // The host's number is taken even when an injected one wins, so it cannot turn up at a later
  // call. Device error 0 is a real number, hence -1 for none.
  const int host = host_.TakeDeviceError();
  const int number = deviceError_ >= 0 ? deviceError_ : host;
  deviceError_ = -1;
  return number;
}

}  // namespace support
