// Debian's shared libraries that only some modes use, each opened by its
// soname at the first call that needs it: a run maps only the libraries of
// its mode, and Debian's updates of them still reach the program. Every
// function is named once, in the lists below; its pointer's type is the one
// the library's own header declares.
#pragma once

#include <png.h>
#include <sodium.h>
#include <zlib.h>

#include "host/library.h"

namespace host {

// The functions the program calls, library by library: gzip files for the
// font; PNG files for /P; SHA-256 for /V and base64 for /H; whether the
// terminal can place the cursor.
#define DORVEKAP_ZLIB_FUNCTIONS(F) F(gzopen) F(gzread) F(gzclose)
#define DORVEKAP_PNG_FUNCTIONS(F)                                                                          \
  F(png_create_write_struct) F(png_create_info_struct) F(png_destroy_write_struct) F(png_set_longjmp_fn) \
  F(png_set_write_fn) F(png_get_io_ptr) F(png_error) F(png_set_IHDR) F(png_set_PLTE) F(png_set_filter)    \
  F(png_set_compression_level) F(png_set_compression_strategy) F(png_write_info) F(png_write_row)         \
  F(png_write_end)
#define DORVEKAP_SODIUM_FUNCTIONS(F)                                                          \
  F(sodium_init) F(crypto_hash_sha256_init) F(crypto_hash_sha256_update) F(crypto_hash_sha256_final) \
  F(sodium_bin2base64)
#define DORVEKAP_TERMINFO_FUNCTIONS(F) F(setupterm) F(tigetstr) F(set_curterm) F(del_curterm)

// A member that points to the library's function of that name.
#define DORVEKAP_FUNCTION_POINTER(name) decltype(&::name) name;

struct Zlib {
  DORVEKAP_ZLIB_FUNCTIONS(DORVEKAP_FUNCTION_POINTER)
};
struct Png {
  DORVEKAP_PNG_FUNCTIONS(DORVEKAP_FUNCTION_POINTER)
};
struct Sodium {
  DORVEKAP_SODIUM_FUNCTIONS(DORVEKAP_FUNCTION_POINTER)
};
// Defined in host/terminfo_functions.h: term.h defines a macro for every
// capability name, which only the files that load and ask terminfo see.
struct Terminfo;

// The library's functions, loaded at the first call; nullptr when the
// library, or a function in it, cannot be loaded. A library stays loaded
// until the program ends.
const Zlib* LoadZlib();
const Png* LoadPng();
const Sodium* LoadSodium();
const Terminfo* LoadTerminfo();

}  // namespace host
