// Generated programs read back from files.
#include "comout/program_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "shell/credit.h"
#include "support/files.h"
#include "support/scripted_dos.h"

namespace comout {
namespace {

using shell::Diagnostic;

std::string AProgram() {
  PageSet pages;
  WorkPage work;
  pages.Page(2).Line(5) = "ikinci sayfa";
  work.Line(23) = "son";
  return std::string(Bytes(BuildComImage(pages, work, shell::BuildCreditText())));
}

TEST(ProgramFile, OnlyAGeneratedProgramIsRead) {
  const std::string program = AProgram();
  std::string otherStub = program;
  // Byte 100 lies within the 438 bytes of the viewer stub. One flipped bit leaves the size right,
  // so this case is refused for its content, not its length.
  otherStub[100] ^= 1;
  const struct {
    const char* what;
    std::string bytes;
    bool read;
  } cases[] = {
      {"a program", program, true},
      {"a byte short", program.substr(0, program.size() - 1), false},
      {"a byte more", program + " ", false},
      {"another stub", otherStub, false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    support::TempDir dir;
    ASSERT_TRUE(support::WriteFile(dir / "show.com", c.bytes));
    support::ScriptedDos dos(dir.path());
    const shell::Result<ComImage> image = ReadProgram(dos, "show.com");
    // Stops the whole test on a mismatch, because the lines below take either the failure or the
    // value and need to know which one is there.
    ASSERT_EQ(image.ok(), c.read);
    if (!c.read) {
      EXPECT_EQ(image.failure(), (Diagnostic{.text = "%s is no program made by dorvekap",
                                             .arguments = {shell::Argument::Quoted("show.com")}}));
      continue;
    }
    EXPECT_EQ(Bytes(image.value()), program);
    // Thirteen characters are the twelve of the text and one blank, which shows that the row is
    // padded after its text.
    EXPECT_EQ(ProgramLine(image.value(), 2, 5).substr(0, 13), "ikinci sayfa ");
    EXPECT_EQ(ProgramLine(image.value(), 4, 23).substr(0, 4), "son ");
  }
}

// The failure names the path as it was given and the host's reason, or the
// device fault's where the host gave none.
TEST(ProgramFile, AFileThatCannotBeReadSaysWhy) {
  support::TempDir dir;
  std::filesystem::create_directory(dir / "DIR.COM");
  ASSERT_TRUE(support::WriteFile(dir / "show.com", AProgram()));
  support::ScriptedDos dos(dir.path());
  const auto failure = [&](const char* path) { return ReadProgram(dos, path).failure(); };
  EXPECT_EQ(failure("SHOW.COM"), shell::FileFailure("cannot read %s", "SHOW.COM", 2, ENOENT))
      << "a path is taken as it is written";
  EXPECT_EQ(failure("DIR.COM"), shell::FileFailure("cannot read %s", "DIR.COM", 5, EISDIR));
  dos.Inject(support::Fault::kReadFault);
  const Diagnostic readFault = failure("show.com");
  // No errno comes with an injected fault, hence the 0. The code 30 is 19 + 11, shown to users as
  // 1E.
  EXPECT_EQ(readFault, shell::FileFailure("cannot read %s", "show.com", 30, 0));
  // The expected value above is built by FileFailure too, so the wording is also checked against a
  // literal.
  EXPECT_STREQ(readFault.reason, "read fault");
}

}  // namespace
}  // namespace comout
