// What /P and /H refuse: command lines they cannot take, names, files that
// are no program, a missing font; each leaves every file as it was.
#include "picture/drawing.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "picture/picture_command.h"
#include "picture/web_page.h"
#include "picture_fixture.h"
#include "platform/cp857.h"
#include "support/files.h"

namespace picture {
namespace {

using shell::Message;
using shell::MessageForm;
using shell::Outcome;

using Command = Outcome (*)(platform::Dos&, std::span<const std::string>, const std::string&, const std::string&);

TEST(Drawing, RefusalsWriteNothing) {
  const Message pictureUsage = {MessageForm::kRefusal,
                                "Komut:  DORVEKAP /P Program.COM Resim[.PNG] [--page 1-4] [--cell 8|9]"};
  const Message pageUsage = {MessageForm::kRefusal, "Komut:  DORVEKAP /H Program.COM Sayfa[.html] [--cell 8|9]"};
  const Outcome notAProgram =
      Outcome::Failed({MessageForm::kRefusal, "Bu dosya DORVEKAP ile yapılmış bir program değil!"_cp});
  const Outcome missing = Outcome::Failed({MessageForm::kDecimalCode, "Dosya okunamıyor! ("_cp, 2});
  const Outcome badPictureName = Outcome::Failed({MessageForm::kRefusal, "Dosya adı (PNG) hatalı!"_cp});
  const Outcome badPageName = Outcome::Failed({MessageForm::kRefusal, "Dosya adı (HTML) hatalı!"_cp});
  const struct {
    Command command;
    std::vector<std::string> args;
    std::optional<Outcome> outcome;  // none: the font is missing
  } cases[] = {
      {WritePicture, {}, Outcome::Failed(pictureUsage)},
      {WritePicture, {"--page", "2"}, Outcome::Failed(pictureUsage)},
      {WritePicture, {"show.com", "--page"}, Outcome::Failed(pictureUsage)},
      {WritePicture, {"show.com", "--page", "0"}, Outcome::Failed(pictureUsage)},
      {WritePicture, {"show.com", "--page", "5"}, Outcome::Failed(pictureUsage)},
      {WritePicture, {"show.com", "--page", "12"}, Outcome::Failed(pictureUsage)},
      {WritePicture, {"show.com", "--page", "x"}, Outcome::Failed(pictureUsage)},
      {WritePicture, {"show.com", "--page", "1", "--page", "2"}, Outcome::Failed(pictureUsage)},
      {WritePicture, {"show.com", "--pages", "2"}, Outcome::Failed(pictureUsage)},
      {WritePicture, {"show.com", "a", "b"}, Outcome::Failed(pictureUsage)},
      {WritePicture, {"show.com", "--cell"}, Outcome::With(Outcome::Kind::kUsage, pictureUsage)},
      {WritePicture, {"show.com", "--cell", "10"}, Outcome::With(Outcome::Kind::kUsage, pictureUsage)},
      {WritePicture, {"show.com", "--cell", "7"}, Outcome::With(Outcome::Kind::kUsage, pictureUsage)},
      {WritePicture, {"show.com", "--cell", "09"}, Outcome::With(Outcome::Kind::kUsage, pictureUsage)},
      {WritePicture, {"show.com", "--cell", "9", "--cell", "9"}, Outcome::With(Outcome::Kind::kUsage, pictureUsage)},
      {WritePicture, {"--cell", "0", "notes.txt"}, Outcome::With(Outcome::Kind::kUsage, pictureUsage)},
      {WritePicture, {"notes.txt"}, notAProgram},
      {WritePicture, {"SHOW.COM"}, missing},
      {WritePicture, {"show.com", "dokuzharf.png"}, badPictureName},
      {WritePicture, {"show.com", "show.com"}, badPictureName},
      {WritePicture, {"uzunadlar.com"}, Outcome::Failed({MessageForm::kRefusal, "Dosya adı (COM) hatalı!"_cp})},
      {WritePicture, {"show.com"}, std::nullopt},
      {WriteWebPage, {}, Outcome::Failed(pageUsage)},
      {WriteWebPage, {"show.com", "a", "b"}, Outcome::Failed(pageUsage)},
      {WriteWebPage, {"show.com", "--page", "2"}, Outcome::Failed(pageUsage)},
      {WriteWebPage, {"show.com", "--cell"}, Outcome::With(Outcome::Kind::kUsage, pageUsage)},
      {WriteWebPage, {"show.com", "--cell", "16"}, Outcome::With(Outcome::Kind::kUsage, pageUsage)},
      {WriteWebPage, {"notes.txt"}, notAProgram},
      {WriteWebPage, {"SHOW.COM"}, missing},
      {WriteWebPage, {"show.com", "show.com"}, badPageName},
      {WriteWebPage, {"show.com"}, std::nullopt},
  };
  for (const auto& c : cases) {
    std::string what = c.command == WritePicture ? "/P " : "/H ";
    for (const std::string& a : c.args) what += a + " ";
    SCOPED_TRACE(what);
    testing::CommandFiles run;
    ASSERT_TRUE(support::WriteFile(run.dir / "show.PNG", "the old picture"));
    ASSERT_TRUE(support::WriteFile(run.dir / "show.html", "the old page"));
    const std::set<std::string> before = run.Files();
    const std::string font = c.outcome ? kFontPath : (run.dir / "cp857-8x16.psf.gz").string();
    const Outcome expected = c.outcome.value_or(
        Outcome::Failed({MessageForm::kRefusal, std::string("Yazı tipi okunamıyor: "_cp) + font + " (console-data)"}));
    EXPECT_EQ(c.command(run.disk, c.args, "UTF-8", font), expected);
    EXPECT_EQ(run.Files(), before);
    EXPECT_EQ(support::ReadFile(run.dir / "show.PNG"), "the old picture");
    EXPECT_EQ(support::ReadFile(run.dir / "show.html"), "the old page");
  }
}

}  // namespace
}  // namespace picture
