#include "platform/user_locale.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Only a name whose codeset part says UTF-8 is taken as UTF-8 without
// loading the locale; any other name, an alias among them, is loaded.
TEST(UserLocale, ANameSaysUtf8OnlyInItsCodeset) {
  const struct {
    const char* name;
    bool utf8;
  } cases[] = {
      {"C.UTF-8", true},
      {"C.utf8", true},
      {"tr_TR.UTF-8", true},
      {"sr_RS.UTF-8@latin", true},
      {"en_US.Utf-8", true},
      {"tr_TR.ISO-8859-9", false},
      {"tr_TR", false},
      {"turkish", false},
      {"C", false},
      {"POSIX", false},
      {"", false},
      {"tr_TR@utf8", false},          // a modifier, not the codeset
      {"UTF-8", false},               // a language of that name
      {"tr_TR.UTF-16", false},
      {"ja_JP.UTF-8x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(NamesUtf8(c.name), c.utf8) << '"' << c.name << '"';
}

}  // namespace
}  // namespace platform
