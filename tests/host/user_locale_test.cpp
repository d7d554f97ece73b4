#include "host/user_locale.h"

#include <gtest/gtest.h>

#include <string>

#include "host/host_text.h"

namespace host {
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

// A charset given on the command line and the codeset of a locale's name
// say UTF-8 by one rule, in every spelling.
TEST(UserLocale, ACharsetAndALocaleSayUtf8AsOne) {
  const struct {
    const char* charset;
    bool utf8;
  } cases[] = {
      {"UTF-8", true},  {"utf-8", true}, {"UTF8", true},        {"utf8", true}, {"Utf-8", true},
      {"UTF_8", true},  {"UTF-16", false}, {"UTF-7", false}, {"ISO-8859-9", false}, {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsUtf8(c.charset), c.utf8) << '"' << c.charset << '"';
    EXPECT_EQ(NamesUtf8(std::string("tr_TR.") + c.charset), c.utf8) << '"' << c.charset << '"';
  }
}

}  // namespace
}  // namespace host
