// What /P and /H refuse: names, files that are no program, a missing font;
// each leaves every file as it was. Their command lines are read by the
// Linux commands' one parser (tests/e2e).
#include "picture/drawing.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "picture/picture_command.h"
#include "picture/web_page.h"
#include "picture_fixture.h"
#include "support/files.h"

namespace picture {
namespace {

using shell::Argument;
using shell::Diagnostic;
using shell::Outcome;

using Command = Outcome (*)(host::Files&, const DrawingRequest&, const std::string&);

// Each row of the table runs one command in a directory of its own and checks three things: the
// outcome, the set of files, and the contents of two older output files.
TEST(Drawing, RefusalsWriteNothing) {
  const Outcome notAProgram = Outcome::Failed(
      Diagnostic{.text = "%s is no program made by dorvekap", .arguments = {Argument::Quoted("notes.txt")}});
  const Outcome missing = Outcome::Failed(shell::FileFailure("cannot read %s", "SHOW.COM", 2, ENOENT));
  const auto input = [](const char* name) {
    return Outcome::Failed(Diagnostic{.text = "%s is the input itself", .arguments = {Argument::Quoted(name)}});
  };
  // The output "sub/" ends in a slash, so with the extension added nothing but ".png" is left as a
  // file name.
  const Outcome noName =
      Outcome::Failed(Diagnostic{.text = "%s names no file", .arguments = {Argument::Quoted("sub/.png")}});
  const struct {
    Command command;
    DrawingRequest request;
    // The message for a missing font quotes a path inside the run's directory, which exists only
    // within the loop, so the table cannot hold it.
    std::optional<Outcome> outcome;  // none: the font is missing
  } cases[] = {
      {WritePicture, {"notes.txt"}, notAProgram},
      {WritePicture, {"SHOW.COM"}, missing},
      {WritePicture, {"show.com", "show.com"}, input("show.com")},
      {WritePicture, {"show.com", "sub/"}, noName},
      {WritePicture, {"show.com"}, std::nullopt},
      {WriteWebPage, {"notes.txt"}, notAProgram},
      {WriteWebPage, {"SHOW.COM"}, missing},
      {WriteWebPage, {"show.com", "show.com"}, input("show.com")},
      {WriteWebPage, {"show.com"}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.command == WritePicture ? "/P " : "/H ") + c.request.input + " " + c.request.output);
    // Constructed anew for each case, so that a file one command wrongly writes cannot upset the
    // next.
    testing::CommandFiles run;
    ASSERT_TRUE(support::WriteFile(run.dir / "show.png", "the old picture"));
    ASSERT_TRUE(support::WriteFile(run.dir / "show.html", "the old page"));
    // Taken after the two old outputs are written; taken earlier, they would count as changes.
    const std::set<std::string> before = run.Files();
    const std::string font = c.outcome ? kFontPath : (run.dir / "cp857-8x16.psf.gz").string();
    // value_or builds this outcome for every case, but it is used only where the table holds none.
    const Outcome expected = c.outcome.value_or(Outcome::Failed(Diagnostic{
        .text = "cannot read the font %s (of the package console-data)", .arguments = {Argument::Quoted(font)}}));
    EXPECT_EQ(c.command(run.disk, c.request, font), expected);
    EXPECT_EQ(run.Files(), before);
    // An output overwritten in place leaves the set of names unchanged, so the contents are
    // compared too.
    EXPECT_EQ(support::ReadFile(run.dir / "show.png"), "the old picture");
    EXPECT_EQ(support::ReadFile(run.dir / "show.html"), "the old page");
  }
}

}  // namespace
}  // namespace picture
