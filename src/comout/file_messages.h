// The DOS program's messages for refused names and for files that cannot be
// read or written, shared by /C and the COM writer.
#pragma once

#include <string_view>

#include "pc/cp857.h"

namespace comout {

inline constexpr std::string_view kBadTextName = "Dosya adı (ASCII) hatalı!"_cp;
inline constexpr std::string_view kBadProgramName = "Dosya adı (COM) hatalı!"_cp;
inline constexpr std::string_view kCannotRead = "Dosya okunamıyor! ("_cp;
inline constexpr std::string_view kCannotOpen = "Dosya açılamıyor! ("_cp;
inline constexpr std::string_view kCannotWrite = "Dosya yazılamıyor! ("_cp;

}  // namespace comout
