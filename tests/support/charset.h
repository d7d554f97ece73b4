// Texts in other charsets for tests, made by iconv itself rather than by
// the program's own conversions.
#pragma once

#include <string>
#include <string_view>

namespace support {

// UTF-8 text in the charset; fails the test when iconv cannot convert it.
std::string InCharset(std::string_view utf8, const char* charset);

}  // namespace support
