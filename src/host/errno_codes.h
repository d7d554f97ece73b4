// The DOS codes of the host's errno values: a missing file or folder, too
// many open files, access denied, memory; a failure of the medium, and any
// errno without a code of its own, becomes a device error.
#pragma once

namespace host {

// The DOS code for a failed system call with errno value e: an error code, or
// kDeviceErrorReturn with the device error number stored in deviceError.
// writing tells a write fault from a read fault.
int DosCodeOfErrno(int e, bool writing, int& deviceError);

// Whether errno value e says that the disk, the quota or the largest file
// size left no room.
bool IsDiskFull(int e);

}  // namespace host
