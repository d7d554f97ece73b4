// /H as a command: where the page goes and what it refuses. What the page
// shows is tested in a browser (browser/).
#include "picture/web_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "picture/font.h"
#include "picture_fixture.h"
#include "platform/cp857.h"
#include "support/files.h"

namespace picture {
namespace {

using shell::MessageForm;
using shell::Outcome;

struct PageRun : testing::CommandFiles {
  Outcome Run(const std::vector<std::string>& args, const std::string& font = kFontPath) {
    return WriteWebPage(disk, args, "UTF-8", font);
  }
};

// The page goes beside the program unless a path is given, with ".html"
// added to a name without a dot; --cell stands anywhere after /H.
TEST(WebPage, IsWrittenWhereItIsTold) {
  const struct {
    std::vector<std::string> args;
    std::string written;
  } cases[] = {
      {{"show.com"}, "show.html"},
      {{"show.com", "bir"}, "bir.html"},
      {{"show.com", "son hal"}, "son hal.html"},
      {{"show.com", "sub/page.htm"}, "sub/page.htm"},
      {{"sub/show.com"}, "sub/show.html"},
      {{"--cell", "9", "show.com", "dokuz"}, "dokuz.html"},
      {{"show.com", "--cell", "8"}, "show.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    PageRun run;
    std::filesystem::create_directory(run.dir / "sub");
    ASSERT_TRUE(support::WriteFile(run.dir / "sub" / "show.com", testing::TestProgram()));
    ASSERT_EQ(run.Run(c.args), Outcome::Summary(c.written));
    const std::string page = support::ReadFile(run.dir / c.written);
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>")) << page.substr(0, 100);
  }
}

TEST(WebPage, RefusesAndWritesNothing) {
  const shell::Message usageLine = {MessageForm::kRefusal, "Komut:  DORVEKAP /H Program.COM Sayfa[.html] [--cell 8|9]"};
  const Outcome usage = Outcome::Failed(usageLine);
  const Outcome usageError = Outcome::With(Outcome::Kind::kUsage, usageLine);
  const struct {
    std::vector<std::string> args;
    Outcome outcome;
    bool fontMissing = false;
  } cases[] = {
      {{}, usage},
      {{"show.com", "a", "b"}, usage},
      {{"show.com", "--page", "2"}, usage},
      {{"show.com", "--cell"}, usageError},
      {{"show.com", "--cell", "16"}, usageError},
      {{"notes.txt"}, Outcome::Failed({MessageForm::kRefusal, "Bu dosya DORVEKAP ile yapılmış bir program değil!"_cp})},
      {{"SHOW.COM"}, Outcome::Failed({MessageForm::kDecimalCode, "Dosya okunamıyor! ("_cp, 2})},
      {{"show.com", "show.com"}, Outcome::Failed({MessageForm::kRefusal, "Dosya adı (HTML) hatalı!"_cp})},
      {{"show.com"}, {}, true},
  };
  for (const auto& c : cases) {
    std::string what;
    for (const std::string& a : c.args) what += a + " ";
    SCOPED_TRACE(what);
    PageRun run;
    ASSERT_TRUE(support::WriteFile(run.dir / "show.html", "the old page"));
    const std::set<std::string> before = run.Files();
    const std::string font = c.fontMissing ? (run.dir / "cp857-8x16.psf.gz").string() : kFontPath;
    const Outcome outcome = run.Run(c.args, font);
    if (c.fontMissing) {
      EXPECT_EQ(outcome, Outcome::Failed({MessageForm::kRefusal,
                                          std::string("Yazı tipi okunamıyor: "_cp) + font + " (console-data)"}));
    } else {
      EXPECT_EQ(outcome, c.outcome);
    }
    EXPECT_EQ(run.Files(), before);
    EXPECT_EQ(support::ReadFile(run.dir / "show.html"), "the old page");
  }
}

}  // namespace
}  // namespace picture
