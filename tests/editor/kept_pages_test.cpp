// The pages typed and not saved: the host keeps them while they change, as
// the program a save would write, and they are written beside where it
// would go when the run ends without saving them.
#include "app/kept_pages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "comout/com_image.h"
#include "interactive_fixture.h"
#include "pc/cp857.h"
#include "shell/diagnostic.h"

namespace editor::testing {
namespace {

namespace fs = std::filesystem;

const std::size_t kPage1Line1 = comout::PageOffset(1) + comout::kRowWidth;

void TypePages(Interactive& run) {
  run.pc.Type("SHOW");
  run.Press({kEnter});
  run.pc.Type("bir");
  run.Press({kDown});
  run.pc.Type("iki");
}

// What the host keeps, typed so far, is the program the save then writes.
TEST(KeptPages, TheHostKeepsTheProgramASaveWouldWrite) {
  Interactive typing;
  TypePages(typing);
  EXPECT_FALSE(typing.Run());
  EXPECT_EQ(typing.host.kept.stem, "SHOW.save");
  EXPECT_EQ(typing.host.kept.suffix, ".COM");

  Interactive saving;
  TypePages(saving);
  saving.Press({kUp, kUp, kEnter, kEnter});
  ASSERT_TRUE(saving.Run());
  EXPECT_TRUE(typing.host.kept.bytes == saving.Read("SHOW.COM"));
  EXPECT_EQ(saving.host.kept.bytes, "") << "saved, nothing is kept";
}

// Pages whose changes are all taken back hold nothing to keep, and a run
// that leaves without a failed save writes nothing: the user chose so.
TEST(KeptPages, NothingIsKeptOfPagesAsTheyWereOrLeftOnPurpose) {
  const struct {
    const char* name;
    std::vector<std::string> keys;
    bool ends;
  } cases[] = {
      {"typed and taken back", {"S", kEnter, "a", "b", kDown, "c", kAltU, kAltU}, false},
      {"left with EVET", {"S", kEnter, "a", "b", kEsc, kEnter}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Interactive run;
    for (const std::string& key : c.keys) run.pc.Press(key);
    bool keptMeanwhile = false;
    run.pc.onPresent = [&](const support::ScriptedPc&) { keptMeanwhile |= !run.host.kept.bytes.empty(); };
    EXPECT_EQ(run.Run(), c.ends);
    EXPECT_TRUE(keptMeanwhile);
    EXPECT_EQ(run.host.kept.bytes, "");
    EXPECT_EQ(run.host.errors, "");
    EXPECT_TRUE(fs::is_empty(run.dir.path()));
  }
}

// A folder in the way of SHOW.COM fails the save; leaving then writes the
// pages beside it, under the next free name where one was kept before, and
// the line after the command summary names the file.
TEST(KeptPages, LeavingAfterAFailedSaveWritesThemBesideTheProgram) {
  for (const bool keptBefore : {false, true}) {
    SCOPED_TRACE(keptBefore ? "beside pages kept before" : "the first");
    Interactive run;
    fs::create_directory(run.dir / "SHOW.COM");
    if (keptBefore) {
      ASSERT_TRUE(support::WriteFile(run.dir / "SHOW.save.COM", "kept before"));
    }
    TypePages(run);
    run.Press({kUp, kUp, kEnter, kEnter, "x", kEsc, kEnter});
    ASSERT_TRUE(run.Run());
    const std::string name = keptBefore ? "SHOW.save.1.COM" : "SHOW.save.COM";
    EXPECT_EQ(run.outcome.kind, shell::Outcome::Kind::kSummary);
    EXPECT_EQ(run.host.errors, "dorvekap: the unsaved pages were written to '" + name + "'\n");
    const std::string kept = run.Read(name);
    ASSERT_EQ(kept.size(), comout::kComImageSize);
    EXPECT_EQ(kept.substr(kPage1Line1, 4), "bir ");
    EXPECT_EQ(kept.substr(kPage1Line1 + comout::kRowWidth, 4), "iki ");
    if (keptBefore) {
      EXPECT_EQ(run.Read("SHOW.save.COM"), "kept before");
    }
  }
}

// The signal handler writes the line of a numbered name from pieces made
// beforehand: they make the line a name of that number would have, quoted
// as a whole, whatever the folder's name holds.
TEST(KeptPages, TheLineOfANumberedNameIsTheOneItsNameWouldHave) {
  const struct {
    std::string_view directory;  // CP857
    std::string_view name;
  } places[] = {
      {"", "SHOW"}, {"my dir/", "A"}, {"it's/", "B"}, {"tab\there/", "C"}, {"$HOME/", "D"}, {"Şiir/"_cp, "ŞİİR"_cp},
  };
  for (const auto& p : places) {
    SCOPED_TRACE(std::string(p.directory) + std::string(p.name));
    Interactive run;
    Session s(run.pc, run.pages, run.workPage, run.credit);
    s.outputDirectory = p.directory;
    s.outputName = p.name;
    const host::KeptWork work = app::PagesToKeep(s);
    for (const int number : {0, 1, 27}) {
      const std::string path = work.stem + (number > 0 ? "." + std::to_string(number) : "") + work.suffix;
      const std::string line = work.head + (number > 0 ? "." + std::to_string(number) : "") + work.tail;
      EXPECT_EQ(line, shell::DiagnosticLine(app::PagesKept({path})) + "\n");
    }
    std::string failure = shell::DiagnosticLine(app::PagesKept({work.stem + work.suffix, EACCES}));
    failure.erase(failure.rfind(": "));  // the handler can give no reason
    EXPECT_EQ(work.failure, failure + "\n");
  }
}

}  // namespace
}  // namespace editor::testing
