// Generated programs read back from files.
#include "comout/program_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/cp857.h"
#include "shell/credit.h"
#include "support/files.h"
#include "support/scripted_dos.h"

namespace comout {
namespace {

using shell::Message;
using shell::MessageForm;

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
  otherStub[100] ^= 1;
  const Message notAProgram{MessageForm::kRefusal, "Bu dosya DORVEKAP ile yapılmış bir program değil!"_cp, 0};
  const struct {
    const char* what;
    std::string bytes;
    std::optional<Message> failure;
  } cases[] = {
      {"a program", program, std::nullopt},
      {"a byte short", program.substr(0, program.size() - 1), notAProgram},
      {"a byte more", program + " ", notAProgram},
      {"another stub", otherStub, notAProgram},
      {"empty", "", notAProgram},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    support::TempDir dir;
    ASSERT_TRUE(support::WriteFile(dir / "show.com", c.bytes));
    support::ScriptedDos dos(dir.path());
    ComImage image{};
    EXPECT_EQ(ReadProgram(dos, "show.com", image), c.failure);
    if (!c.failure) {
      EXPECT_EQ(Bytes(image), program);
      EXPECT_EQ(ProgramLine(image, 2, 5).substr(0, 13), "ikinci sayfa ");
      EXPECT_EQ(ProgramLine(image, 4, 23).substr(0, 4), "son ");
    }
  }
}

TEST(ProgramFile, AFileThatCannotBeReadSaysWhy) {
  support::TempDir dir;
  std::filesystem::create_directory(dir / "DIR.COM");
  ASSERT_TRUE(support::WriteFile(dir / "show.com", AProgram()));
  const std::string cannotRead("Dosya okunamıyor! ("_cp);
  support::ScriptedDos dos(dir.path());
  ComImage image{};
  EXPECT_EQ(ReadProgram(dos, "SHOW.COM", image), (Message{MessageForm::kHexCode, cannotRead, 2}))
      << "a path is taken as it is written";
  EXPECT_EQ(ReadProgram(dos, "DIR.COM", image), (Message{MessageForm::kHexCode, cannotRead, 5}));
  dos.Inject(support::Fault::kReadFault);
  EXPECT_EQ(ReadProgram(dos, "show.com", image), (Message{MessageForm::kHexCode, cannotRead, 30}));
}

}  // namespace
}  // namespace comout
