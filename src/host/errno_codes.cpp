#include "host/errno_codes.h"

#include <cerrno>

#include "pc/dos.h"

namespace host {

int DosCodeOfErrno(int e, bool writing, int& deviceError) {
  switch (e) {
    case ENOENT: return pc::doserr::kFileNotFound;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return pc::doserr::kPathNotFound;
    case EMFILE: case ENFILE: return pc::doserr::kTooManyOpenFiles;
    // Every call checks its handle first, so EBADF means the handle is open
    // without the access the call needs, as DOS reports it.
    case EACCES: case EPERM: case EISDIR: case ETXTBSY: case EEXIST: case EBADF:
      return pc::doserr::kAccessDenied;
    case ENOMEM: return pc::doserr::kOutOfMemory;
    case EROFS: deviceError = pc::deverr::kWriteProtect; break;
    case ENOMEDIUM: case ENXIO: case ENODEV: deviceError = pc::deverr::kNotReady; break;
    case EIO: deviceError = writing ? pc::deverr::kWriteFault : pc::deverr::kReadFault; break;
    default: deviceError = pc::deverr::kGeneralFailure; break;
  }
  return pc::kDeviceErrorReturn;
}

bool IsDiskFull(int e) { return e == ENOSPC || e == EDQUOT || e == EFBIG; }

}  // namespace host
