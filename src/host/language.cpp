#include "host/language.h"

#include <libintl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "host/user_locale.h"

namespace host {

namespace {

// Where the catalogues are: share/locale beside the executable in the build
// tree, or in the prefix the executable is installed under.
std::filesystem::path CatalogueDirectory() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const std::filesystem::path dir = self.parent_path();
  if (std::filesystem::is_directory(dir / "share/locale", error)) return dir / "share/locale";
  return dir.parent_path() / "share/locale";
}

// Whether the environment asks for any language: LANGUAGE, or a messages'
// locale (LC_ALL, LC_MESSAGES, LANG, the first one set) other than C or
// POSIX, whatever its charset. None asked for, the texts are the English
// ones as they stand, and nothing of the locale need be loaded.
bool LanguageAskedFor() {
  const char* language = std::getenv("LANGUAGE");
  if (language != nullptr && *language != '\0') return true;
  const char* locale = LocaleNameFor("LC_MESSAGES");
  if (locale == nullptr) return false;
  const std::string_view name(locale);
  return !(name == "C" || name == "POSIX" || name.starts_with("C."));
}

// The messages' locale and the domain, once, at the first text asked for: a
// run that writes none, or asks for no language, pays nothing for them.
// Gives whether the texts are to be translated.
bool Prepare() {
  static const bool translated = [] {
    if (!LanguageAskedFor()) return false;
    // The texts come in the charset of LC_CTYPE.
    LoadLocaleCharset();
    std::setlocale(LC_MESSAGES, "");
    const std::filesystem::path dir = CatalogueDirectory();
    if (!dir.empty()) ::bindtextdomain(kTextDomain, dir.c_str());
    return true;
  }();
  return translated;
}

}  // namespace

const char* Translate(const char* english) {
  return Prepare() ? ::dgettext(kTextDomain, english) : english;
}

const char* TranslatePlural(const char* singular, const char* plural, unsigned long n) {
  if (!Prepare()) return n == 1 ? singular : plural;
  return ::dngettext(kTextDomain, singular, plural, n);
}

std::string SystemErrorText(int errorNumber) {
  Prepare();
  char buffer[256];
  // The GNU strerror_r, which gives its text wherever it is.
  return ::strerror_r(errorNumber, buffer, sizeof buffer);
}

}  // namespace host
