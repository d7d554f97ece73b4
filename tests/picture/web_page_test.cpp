// /H as a command: where the page and a gallery go, what a gallery refuses
// and what it holds once. What the page refuses is tested with /P's
// refusals (drawing_test.cpp), what the pages show in a browser (browser/).
#include "picture/web_page.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "pc/cp857.h"
#include "picture/font.h"
#include "picture_fixture.h"
#include "support/files.h"

namespace picture {
namespace {

using shell::Outcome;

// How often `part` stands in text.
std::size_t Count(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

struct PageRun : testing::CommandFiles {
  Outcome Run(const DrawingRequest& request, const std::string& font = kFontPath) {
    return WriteWebPage(disk, request, font);
  }
};

// The page goes beside the program unless a path is given, with ".html"
// added to a name without a dot (".HTML" to one in capitals), of any length.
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

// A gallery goes where it is told, ".html" added to a name without a dot
// (".HTML" to one in capitals).
TEST(Gallery, IsWrittenWhereItIsTold) {
  const struct {
    GalleryRequest request;
    std::string written;
  } cases[] = {
      {{"all", {"show.com"}}, "all.html"},
      {{"all", {"show.com", "sub/show.com", "show.com"}, kWideCellWidth}, "all.html"},
      {{"sub/all.htm", {"show.com"}}, "sub/all.htm"},
      {{"the screens of the show", {"sub/show.com"}}, "the screens of the show.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    PageRun run;
    std::filesystem::create_directory(run.dir / "sub");
    ASSERT_TRUE(support::WriteFile(run.dir / "sub" / "show.com", testing::TestProgram()));
    ASSERT_EQ(WriteGallery(run.disk, c.request, kFontPath), Outcome::Wrote(c.written));
    const std::string page = support::ReadFile(run.dir / c.written);
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>")) << page.substr(0, 100);
  }
}

// A file that is no program, or cannot be read, is refused, naming it, as
// are a page that is one of the programs and a missing font. Nothing is
// written. (A gallery with no program or no page named is refused as /H's
// arguments are read.)
TEST(Gallery, RefusalsWriteNothing) {
  using shell::Argument;
  using shell::Diagnostic;
  const auto notAProgram = Outcome::Failed(
      Diagnostic{.text = "%s is no program made by dorvekap", .arguments = {Argument::Quoted("notes.txt")}});
  const auto input = [](const char* name) {
    return Outcome::Failed(Diagnostic{.text = "%s is the input itself", .arguments = {Argument::Quoted(name)}});
  };
  const struct {
    GalleryRequest request;
    std::optional<Outcome> outcome;  // none: the font is missing
  } cases[] = {
      {{"all", {"show.com", "notes.txt"}}, notAProgram},
      {{"all", {"notes.txt", "show.com"}}, notAProgram},
      {{"all", {"show.com", "SHOW.COM"}}, Outcome::Failed(shell::FileFailure("cannot read %s", "SHOW.COM", 2, ENOENT))},
      {{"all.html", {"show.com", "all.html"}}, input("all.html")},
      {{"show.com", {"show.com", "notes.txt"}}, input("show.com")},
      {{"all", {"show.com"}}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request.output + " of " + std::to_string(c.request.inputs.size()));
    PageRun run;
    ASSERT_TRUE(support::WriteFile(run.dir / "all.html", "the old page"));
    const std::set<std::string> before = run.Files();
    const std::string font = c.outcome ? kFontPath : (run.dir / "cp857-8x16.psf.gz").string();
    const Outcome expected = c.outcome.value_or(Outcome::Failed(shell::Diagnostic{
        .text = "cannot read the font %s (of the package console-data)", .arguments = {shell::Argument::Quoted(font)}}));
    EXPECT_EQ(WriteGallery(run.disk, c.request, font), expected);
    EXPECT_EQ(run.Files(), before);
    EXPECT_EQ(support::ReadFile(run.dir / "all.html"), "the old page");
  }
}

// The font, the colours and the script stand in a gallery once, so that
// each program more adds the same: its own data, list entry and text.
TEST(Gallery, HoldsTheFontColoursAndScriptOnce) {
  PageRun run;
  std::vector<std::size_t> sizes;
  for (const std::vector<std::string>& inputs : std::vector<std::vector<std::string>>{
           {"show.com"}, {"show.com", "show.com"}, {"show.com", "show.com", "show.com"}}) {
    ASSERT_EQ(WriteGallery(run.disk, {"all", inputs}, kFontPath), Outcome::Wrote("all.html"));
    const std::string page = support::ReadFile(run.dir / "all.html");
    EXPECT_EQ(Count(page, "\"glyphs\":"), 1);
    EXPECT_EQ(Count(page, "\"colours\":"), 1);
    EXPECT_EQ(Count(page, "'use strict'"), 1);
    EXPECT_EQ(Count(page, "\"characters\":"), inputs.size());
    sizes.push_back(page.size());
  }
  EXPECT_EQ(sizes[2] - sizes[1], sizes[1] - sizes[0]);
}

}  // namespace
}  // namespace picture
