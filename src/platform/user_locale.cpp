/*
 * Chooses the C library's character set from the environment, skipping the locale load where the
 * deciding variable already names UTF-8.
 */
#include "platform/user_locale.h"

#include <clocale>
#include <cstdlib>
#include <string>

namespace platform {

bool NamesUtf8(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return false;
  // Without '@' the length is huge and substr stops at the end: "tr_TR.UTF-8" gives "UTF-8",
  // normalised to "utf8".
  const std::string_view codeset = locale.substr(dot + 1, locale.find('@', dot) - dot - 1);
  // Normalised as the C library compares codesets: letters in lower case,
  // digits, nothing else.
  std::string normalised;
  for (const char c : codeset) {
    if (c >= 'A' && c <= 'Z') normalised += static_cast<char>(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) normalised += c;
  }
  return normalised == "utf8";
}

void LoadLocaleCharset() {
  static const bool loaded = std::setlocale(LC_CTYPE, "") != nullptr;
  (void)loaded;
}

void TakeLocaleCharset() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* name = std::getenv(variable);
    if (name == nullptr || *name == '\0') continue;
    if (!NamesUtf8(name)) std::setlocale(LC_CTYPE, "");
    // The first variable that is set and not empty decides, so later ones are not looked at.
    return;
  }
}

}  // namespace platform
