// The shared libraries that only some modes use, as the dynamic loader finds
// them: what a message names when one cannot be loaded. Their functions are
// in host/libraries.h.
#pragma once

namespace host {

// A library as the dynamic loader finds it, and the Debian package that
// holds it (for the message when it cannot be loaded).
struct Library {
  const char* soname;
  const char* package;
};

inline constexpr Library kZlibLibrary = {"libz.so.1", "zlib1g"};
inline constexpr Library kPngLibrary = {"libpng16.so.16", "libpng16-16"};
inline constexpr Library kSodiumLibrary = {"libsodium.so.23", "libsodium23"};
inline constexpr Library kTerminfoLibrary = {"libtinfo.so.6", "libtinfo6"};

}  // namespace host
