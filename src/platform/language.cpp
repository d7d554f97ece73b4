#include "platform/language.h"

#include <libintl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/user_locale.h"

namespace platform {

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

// The messages' locale and the domain, once, at the first text asked for: a
// run that writes none pays nothing for them.
void Prepare() {
  static const bool prepared = [] {
    // The texts come in the charset of LC_CTYPE.
    LoadLocaleCharset();
    std::setlocale(LC_MESSAGES, "");
    const std::filesystem::path dir = CatalogueDirectory();
    if (!dir.empty()) ::bindtextdomain(kTextDomain, dir.c_str());
    return true;
  }();
  (void)prepared;
}

}  // namespace

const char* Translate(const char* english) {
  Prepare();
  return ::dgettext(kTextDomain, english);
}

const char* TranslatePlural(const char* singular, const char* plural, unsigned long n) {
  Prepare();
  return ::dngettext(kTextDomain, singular, plural, n);
}

std::string SystemErrorText(int errorNumber) {
  Prepare();
  char buffer[256];
  // The GNU strerror_r, which gives its text wherever it is.
  return ::strerror_r(errorNumber, buffer, sizeof buffer);
}

}  // namespace platform
