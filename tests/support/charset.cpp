/*
 * Converts UTF-8 test text to a named charset through iconv and fails the test when the charset is
 * unknown or the conversion fails.
 */
#include "support/charset.h"

#include <iconv.h>

#include <gtest/gtest.h>

namespace support {

std::string InCharset(std::string_view utf8, const char* charset) {
  iconv_t cd = iconv_open(charset, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv knows no " << charset;
    return {};
  }
  std::string out(utf8.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* to = out.data();
  std::size_t toLeft = out.size();
  if (iconv(cd, &in, &inLeft, &to, &toLeft) == static_cast<std::size_t>(-1)) {
    ADD_FAILURE() << "iconv cannot write the text in " << charset;
  }
  iconv_close(cd);
  // iconv lowers toLeft by what it wrote, so the difference is the length of the result.
  out.resize(out.size() - toLeft);
  return out;
}

}  // namespace support
