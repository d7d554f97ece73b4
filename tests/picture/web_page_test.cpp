// /H as a command: where the page goes. What it refuses is tested with /P's
// refusals (drawing_test.cpp), what the page shows in a browser (browser/).
#include "picture/web_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "picture/font.h"
#include "picture_fixture.h"
#include "support/files.h"

namespace picture {
namespace {

using shell::Outcome;

struct PageRun : testing::CommandFiles {
  Outcome Run(const DrawingRequest& request, const std::string& font = kFontPath) {
    return WriteWebPage(disk, request, font);
  }
};

// The page goes beside the program unless a path is given, with ".html"
// added to a name without a dot, of any length.
TEST(WebPage, IsWrittenWhereItIsTold) {
  const struct {
    DrawingRequest request;
    std::string written;
  } cases[] = {
      {{"show.com"}, "show.html"},
      {{"show.com", "bir"}, "bir.html"},
      {{"show.com", "son hal"}, "son hal.html"},
      {{"show.com", "sub/page.htm"}, "sub/page.htm"},
      {{"sub/show.com"}, "sub/show.html"},
      {{"show.com", "dokuz", 0, 9}, "dokuz.html"},
      {{"show.com", "", 0, 8}, "show.html"},
      {{"show.com", "the page of the show"}, "the page of the show.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    PageRun run;
    std::filesystem::create_directory(run.dir / "sub");
    ASSERT_TRUE(support::WriteFile(run.dir / "sub" / "show.com", testing::TestProgram()));
    ASSERT_EQ(run.Run(c.request), Outcome::Wrote(c.written));
    const std::string page = support::ReadFile(run.dir / c.written);
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>")) << page.substr(0, 100);
  }
}

}  // namespace
}  // namespace picture
