// Conversions between CP857 byte strings and the host's encodings: UTF-8 for
// the terminal, the locale's charset for command-line arguments and names on
// disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The charset of the locale (LC_CTYPE) as iconv names it; a plain C or
// POSIX locale counts as UTF-8.
std::string LocaleCharset();

// Whether a charset name names UTF-8.
bool IsUtf8(std::string_view charset);

// CP857 text to UTF-8. Bytes below 0x20 and 0x7F stay control characters;
// the unassigned slots become U+FFFD.
std::string Cp857TextToUtf8(std::string_view text);

// UTF-8 to CP857; characters CP857 lacks are dropped.
std::string Utf8ToCp857(std::string_view text);

// The locale's charset (LC_CTYPE) to CP857, through iconv when the locale is
// not UTF-8. Characters CP857 lacks are dropped.
std::string LocaleToCp857(std::string_view text);

// CP857 to the locale's charset; empty when a character has no form there.
std::optional<std::string> Cp857ToLocale(std::string_view text);

}  // namespace platform
