#include "host/libraries.h"

#include <dlfcn.h>

#include <optional>
#include <type_traits>

#include "host/terminfo_functions.h"

namespace host {

namespace {

// Opens the library and looks up every function that findAll asks for:
// nothing when the library or one of them is missing. RTLD_NOW: a library
// whose own dependencies do not resolve fails here, not at a later call.
template <typename Functions, typename FindAll>
std::optional<Functions> Open(const Library& library, FindAll findAll) {
  void* handle = ::dlopen(library.soname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return std::nullopt;
  Functions functions{};
  bool foundAll = true;
  findAll(
      [&](const char* name, auto& function) {
        void* symbol = ::dlsym(handle, name);
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(symbol);
        foundAll = foundAll && symbol != nullptr;
      },
      functions);
  if (foundAll) return functions;
  ::dlclose(handle);
  return std::nullopt;
}

template <typename Functions>
const Functions* Loaded(const std::optional<Functions>& functions) {
  return functions ? &*functions : nullptr;
}

#define DORVEKAP_FIND(name) find(#name, functions.name);

}  // namespace

const Zlib* LoadZlib() {
  static const std::optional<Zlib> zlib =
      Open<Zlib>(kZlibLibrary, [](auto find, Zlib& functions) { DORVEKAP_ZLIB_FUNCTIONS(DORVEKAP_FIND) });
  return Loaded(zlib);
}

const Png* LoadPng() {
  static const std::optional<Png> png =
      Open<Png>(kPngLibrary, [](auto find, Png& functions) { DORVEKAP_PNG_FUNCTIONS(DORVEKAP_FIND) });
  return Loaded(png);
}

const Sodium* LoadSodium() {
  static const std::optional<Sodium> sodium =
      Open<Sodium>(kSodiumLibrary, [](auto find, Sodium& functions) { DORVEKAP_SODIUM_FUNCTIONS(DORVEKAP_FIND) });
  return Loaded(sodium);
}

const Terminfo* LoadTerminfo() {
  static const std::optional<Terminfo> terminfo = Open<Terminfo>(
      kTerminfoLibrary, [](auto find, Terminfo& functions) { DORVEKAP_TERMINFO_FUNCTIONS(DORVEKAP_FIND) });
  return Loaded(terminfo);
}

}  // namespace host
