/*
 * Runs WriteComFile against a temporary folder through a scripted DOS and checks both the returned
 * outcome and what is left on disk. One test checks the layout of a written program, one passes in
 * an earlier error code, and one injects device faults while an old program is in place.
 */
#include "comout/com_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "comout/com_image.h"
#include "pc/cp857.h"
#include "support/files.h"
#include "support/scripted_dos.h"

namespace comout {
namespace {

using shell::MessageForm;
using shell::Outcome;

class WriteComFileTest : public ::testing::Test {
 protected:
  support::TempDir dir_;
  // Built from the path of dir_, so dir_ has to be declared before it.
  support::ScriptedDos dos_{dir_.path()};
  PageSet pages_;
  WorkPage workPage_;
  const std::string credit_ = "Kredi metni 14";
};

TEST_F(WriteComFileTest, ReplacesAFileAndTakesPage4FromTheWorkingPage) {
  // Longer than the 8518 bytes of a program, so a tail left from the old file would show in the
  // size check.
  ASSERT_TRUE(support::WriteFile(dir_ / "TEST.COM", std::string(20000, 'x')));
  pages_.Page(2).Line(1) = "ikinci";
  pages_.Page(4).Line(23) = "eski";
  workPage_.Line(23) = "yeni";
  EXPECT_EQ(WriteComFile(dos_, pages_, workPage_, "TEST", credit_, 0), Outcome::Summary("TEST.COM"));

  const std::string file = support::ReadFile(dir_ / "TEST.COM");
  // 438 stub bytes, 80 of status line and four pages of 25 rows by 80: 438 + 80 + 8000 = 8518.
  ASSERT_EQ(file.size(), 8518u);
  EXPECT_EQ(file.substr(0, comout::kViewerStubSize), comout::ViewerStub());
  EXPECT_EQ(file.substr(438, 80), comout::Bytes(comout::BuildStatusLine(credit_)));
  EXPECT_EQ(file.substr(518, 80), std::string(80, ' '));
  EXPECT_EQ(file.substr(PageOffset(2) + 80, 7), "ikinci ");
  EXPECT_EQ(file.substr(PageOffset(4) + 23 * 80, 5), "yeni ");
  EXPECT_EQ(file.substr(8438), std::string(80, ' '));
  // The call also changes the page set: page 4 now holds the working page's line instead of
  // "eski".
  EXPECT_EQ(pages_.Page(4).Line(23), "yeni");
}

// An error left by the save question's window: nothing is opened, and the
// failure carries that code.
TEST_F(WriteComFileTest, ErrorAlreadySetOpensNothingAndSaysSo) {
  EXPECT_EQ(WriteComFile(dos_, pages_, workPage_, "TEST", credit_, 3),
            Outcome::Failed({MessageForm::kDecimalCode, "Dosya açılamıyor! ("_cp, 3}));
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

// A disk that refuses the program: a write-protected disk gives the open
// failure with 19, and a write that fails part-way leaves no short program
// behind: the program it was to replace stays as it was.
TEST_F(WriteComFileTest, DeviceFaultsLeaveNoProgram) {
  using support::Fault;
  const std::string cannotOpen("Dosya açılamıyor! ("_cp);
  const std::string cannotWrite("Dosya yazılamıyor! ("_cp);
  const struct {
    const char* what;
    Fault fault;
    // How much succeeds before the fault: with write protection, 0 fails the open and 1 the first
    // write, while the full disk takes 3000 bytes, less than a whole program.
    long after;
    std::string message;
    int code;
  } cases[] = {
      {"write-protected", Fault::kWriteProtected, 0, cannotOpen, 19},
      {"drive not ready", Fault::kNotReady, 0, cannotOpen, 21},
      {"a full disk", Fault::kDiskFull, 3000, cannotWrite, 8},
      {"a short write", Fault::kShortWrite, 2, cannotWrite, 8},
      {"write-protected at the first write", Fault::kWriteProtected, 1, cannotWrite, 19},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Put back for each case, so every fault meets an existing program.
    ASSERT_TRUE(support::WriteFile(dir_ / "TEST.COM", "the old program"));
    dos_.Inject(c.fault, c.after);
    EXPECT_EQ(WriteComFile(dos_, pages_, workPage_, "TEST", credit_, 0),
              Outcome::Failed({MessageForm::kDecimalCode, c.message, c.code}));
    EXPECT_EQ(support::ReadFile(dir_ / "TEST.COM"), "the old program");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1) << "nothing else is left";
  }
}

}  // namespace
}  // namespace comout
