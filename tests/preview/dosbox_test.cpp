// The name /D gives a program on DOSBox's drive C:.
#include "preview/dosbox.h"

#include <gtest/gtest.h>

#include <string>

namespace preview {
namespace {

// The expected names come from the last path component, cut at its first dot, upper-cased and
// limited to eight characters, with .COM in place of whatever extension there was. A device name
// gets an underscore, which takes the eighth place when the name is full: EMMXXXX0 becomes
// EMMXXXX_.
TEST(Dosbox, TheProgramGetsAnEightThreeNameOfPlainCharactersThatIsNoDevice) {
  const struct {
    // Replacement goes by character, not byte: the six UTF-8 bytes of 中文 give two underscores.
    const char* path;
    const char* name;
  } cases[] = {
      {"SHOW.COM", "SHOW.COM"},
      {"show.com", "SHOW.COM"},
      {"dir/sub/notes.v2.com", "NOTES.COM"},
      {"a.b/show", "SHOW.COM"},
      {"my-show_1.exe", "MY-SHOW_.COM"},
      {"verylongname.com", "VERYLONG.COM"},
      {"my show.com", "MY_SHOW.COM"},
      {"a;b\"c.com", "A_B_C.COM"},
      {"x&echo%1|y.com", "X_ECHO_1.COM"},
      {"şiir.com", "_IIR.COM"},
      {"中文.com", "__.COM"},
      {".com", "PROGRAM.COM"},
      {"dir/", "PROGRAM.COM"},
      {"con.com", "CON_.COM"},
      {"NUL", "NUL_.COM"},
      {"com1.com", "COM1_.COM"},
      {"lpt3.com", "LPT3_.COM"},
      {"emmxxxx0.com", "EMMXXXX_.COM"},
      {"console.com", "CONSOLE.COM"},
      {"com5.com", "COM5.COM"},
  };
  for (const auto& c : cases) EXPECT_EQ(DosName(c.path), c.name) << c.path;
}

}  // namespace
}  // namespace preview
