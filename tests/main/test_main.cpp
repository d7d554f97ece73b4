// The main of every test program. Every test runs in one locale, whatever
// the shell that started it asks for: the charset UTF-8 and the texts
// English, the locale's charset taken as the program takes it at start. The
// programs the tests run inherit it.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

int main(int argc, char** argv) {
  ::setenv("LC_ALL", "C.UTF-8", 1);
  ::unsetenv("LANGUAGE");
  std::setlocale(LC_CTYPE, "");
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
