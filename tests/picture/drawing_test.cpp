// What /P and /H refuse: no program named, names, files that are no
// program, a missing font; each leaves every file as it was. Their command
// lines are read by the Linux commands' one parser (tests/app).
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

using Command = Outcome (*)(platform::Dos&, const DrawingRequest&, const std::string&);

TEST(Drawing, RefusalsWriteNothing) {
  const Message pictureUsage = {MessageForm::kRefusal,
                                "Komut:  DORVEKAP /P Program.COM Resim[.PNG] [--page 1-4] [--cell 8|9]"};
  const Message pageUsage = {MessageForm::kRefusal, "Komut:  DORVEKAP /H Program.COM Sayfa[.html] [--cell 8|9]"};
  const Outcome notAProgram =
      Outcome::Failed({MessageForm::kRefusal, "Bu dosya DORVEKAP ile yapılmış bir program değil!"_cp});
  const Outcome missing = Outcome::Failed({MessageForm::kHexCode, "Dosya okunamıyor! ("_cp, 2});
  const Outcome badPictureName = Outcome::Failed({MessageForm::kRefusal, "Dosya adı (PNG) hatalı!"_cp});
  const Outcome badPageName = Outcome::Failed({MessageForm::kRefusal, "Dosya adı (HTML) hatalı!"_cp});
  const struct {
    Command command;
    DrawingRequest request;
    std::optional<Outcome> outcome;  // none: the font is missing
  } cases[] = {
      {WritePicture, {}, Outcome::With(Outcome::Kind::kUsage, pictureUsage)},
      {WritePicture, {"", "show.PNG"}, Outcome::With(Outcome::Kind::kUsage, pictureUsage)},
      {WritePicture, {"notes.txt"}, notAProgram},
      {WritePicture, {"SHOW.COM"}, missing},
      {WritePicture, {"show.com", "show.com"}, badPictureName},
      {WritePicture, {"show.com", "sub/"}, badPictureName},
      {WritePicture, {"show.com"}, std::nullopt},
      {WriteWebPage, {}, Outcome::With(Outcome::Kind::kUsage, pageUsage)},
      {WriteWebPage, {"notes.txt"}, notAProgram},
      {WriteWebPage, {"SHOW.COM"}, missing},
      {WriteWebPage, {"show.com", "show.com"}, badPageName},
      {WriteWebPage, {"show.com"}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.command == WritePicture ? "/P " : "/H ") + c.request.input + " " + c.request.output);
    testing::CommandFiles run;
    ASSERT_TRUE(support::WriteFile(run.dir / "show.PNG", "the old picture"));
    ASSERT_TRUE(support::WriteFile(run.dir / "show.html", "the old page"));
    const std::set<std::string> before = run.Files();
    const std::string font = c.outcome ? kFontPath : (run.dir / "cp857-8x16.psf.gz").string();
    const Outcome expected = c.outcome.value_or(
        Outcome::Failed({MessageForm::kRefusal, std::string("Yazı tipi okunamıyor: "_cp) + font + " (console-data)"}));
    EXPECT_EQ(c.command(run.disk, c.request, font), expected);
    EXPECT_EQ(run.Files(), before);
    EXPECT_EQ(support::ReadFile(run.dir / "show.PNG"), "the old picture");
    EXPECT_EQ(support::ReadFile(run.dir / "show.html"), "the old page");
  }
}

}  // namespace
}  // namespace picture
