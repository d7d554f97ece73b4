/*
 * Converts text between CP857 and the locale's charset with UTF-8 as the middle step, so iconv
 * runs only when the locale is not UTF-8. Towards CP857, what has no equivalent is dropped;
 * towards the locale, it fails the whole conversion.
 */
#include "platform/host_text.h"

#include <iconv.h>
#include <langinfo.h>

#include <cstring>

#include "platform/cp857.h"
#include "platform/utf8.h"

namespace platform {

namespace {

// Gives no partial result: an unknown charset, an invalid sequence or a full buffer yields
// nullopt. The buffer allows four bytes per input byte plus 16, so 10 bytes get 56.
std::optional<std::string> Iconv(std::string_view text, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(text.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  const std::size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

// File names and terminals on current systems are UTF-8 even when no locale
// is set, hence UTF-8 for the plain C locale's ASCII.
std::string LocaleCharset() {
  const char* cs = nl_langinfo(CODESET);
  if (cs == nullptr || std::strcmp(cs, "ANSI_X3.4-1968") == 0 || std::strcmp(cs, "ASCII") == 0) {
    return "UTF-8";
  }
  return cs;
}

bool IsUtf8(std::string_view charset) {
  return charset == "UTF-8" || charset == "utf8" || charset == "UTF8";
}

std::string Cp857TextToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    char32_t c;
    if (b < 0x80) {
      c = b;
    } else if (b == 0xF0) {
      c = U'\u00AD';
    } else if (b == 0xFF) {
      c = U'\u00A0';
    } else if (b == 0xE7 || b == 0xF2) {
      // Cp857ToLocale searches for this character to detect unassigned bytes.
      c = U'\uFFFD';
    } else {
      c = kCp857Glyphs[b];
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::string Utf8ToCp857(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const Utf8Decoded d = DecodeUtf8(text.substr(i));
    // Stepping on before the status check passes over malformed bytes instead of decoding them
    // again.
    i += d.length;
    if (d.status != Utf8Status::kOk) continue;
    const int b = d.code < 0x80 ? static_cast<int>(d.code) : Cp857FromUnicode(d.code);
    if (b >= 0) out += static_cast<char>(b);
  }
  return out;
}

std::string LocaleToCp857(std::string_view text) {
  const std::string cs = LocaleCharset();
  if (IsUtf8(cs)) return Utf8ToCp857(text);
  const auto utf8 = Iconv(text, "UTF-8", cs.c_str());
  // If iconv fails, the original bytes are read as UTF-8, so ASCII still comes through.
  return utf8 ? Utf8ToCp857(*utf8) : Utf8ToCp857(text);
}

std::optional<std::string> Cp857ToLocale(std::string_view text) {
  std::string utf8 = Cp857TextToUtf8(text);
  // These bytes are U+FFFD in UTF-8: a single 0xE7 or 0xF2 refuses the whole text, even in a UTF-8
  // locale.
  if (utf8.find("\xEF\xBF\xBD") != std::string::npos) return std::nullopt;
  const std::string cs = LocaleCharset();
  if (IsUtf8(cs)) return utf8;
  return Iconv(utf8, cs.c_str(), "UTF-8");
}

}  // namespace platform
