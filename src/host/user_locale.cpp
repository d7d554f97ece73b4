/*
 * Takes LC_CTYPE from the environment early only where the locale's name lacks a UTF-8 codeset,
 * and otherwise on demand.
 */
#include "host/user_locale.h"

#include <clocale>
#include <cstdlib>

#include "host/host_text.h"

namespace host {

bool NamesUtf8(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return false;
  // Without an @, npos leaves a count past the end, which substr cuts to the rest.
  return IsUtf8(locale.substr(dot + 1, locale.find('@', dot) - dot - 1));
}

void LoadLocaleCharset() {
  // The static's initializer runs once, so a failed load is not retried.
  static const bool loaded = std::setlocale(LC_CTYPE, "") != nullptr;
  (void)loaded;
}

const char* LocaleNameFor(const char* categoryVariable) {
  for (const char* variable : {"LC_ALL", categoryVariable, "LANG"}) {
    const char* name = std::getenv(variable);
    if (name != nullptr && *name != '\0') return name;
  }
  return nullptr;
}

void TakeLocaleCharset() {
  const char* name = LocaleNameFor("LC_CTYPE");
  if (name != nullptr && !NamesUtf8(name)) std::setlocale(LC_CTYPE, "");
}

}  // namespace host
