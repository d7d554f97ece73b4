// The program saved from the editor is the one /C makes of the same text.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "comout/com_image.h"
#include "comout/convert.h"
#include "interactive_fixture.h"
#include "support/files.h"

namespace editor::testing {
namespace {

constexpr int kDocumentLines = comout::kPageCount * comout::kLinesPerPage;

// Lines of 0 to 79 bytes from 32 to 255, as the editor lets them be typed;
// a third of them empty.
std::vector<std::string> RandomDocument(std::mt19937& rng) {
  std::uniform_int_distribution<int> length(1, 79);
  std::uniform_int_distribution<int> byte(32, 255);
  std::vector<std::string> lines(kDocumentLines);
  for (std::string& line : lines) {
    if (rng() % 3 == 0) continue;
    const int n = length(rng);
    for (int i = 0; i < n; ++i) line += static_cast<char>(byte(rng));
  }
  return lines;
}

// Typed into the editor line by line, saved with Enter on the last line of
// page 4 and " EVET ", the program is the one /C makes of the same lines.
TEST(SavedProgram, EqualsTheConversionOfTheSameText) {
  std::mt19937 rng(20240601);
  std::vector<std::vector<std::string>> documents(30);
  for (auto& d : documents) d = RandomDocument(rng);
  documents.push_back(std::vector<std::string>(kDocumentLines));
  documents.push_back(std::vector<std::string>(kDocumentLines, std::string(79, '\xFF')));

  for (std::size_t n = 0; n < documents.size(); ++n) {
    SCOPED_TRACE("document " + std::to_string(n));
    const auto& lines = documents[n];
    Interactive run;
    run.pc.Type("SHOW");
    run.Press({kEnter});
    std::string text;
    for (const std::string& line : lines) {
      run.pc.Type(line);
      run.Press({kEnter});
      text += line + "\r\n";
    }
    run.Press({kEnter});
    ASSERT_TRUE(run.Run());

    ASSERT_TRUE(support::WriteFile(run.dir / "DOC.TXT", text));
    shell::ArgList args;
    args(1) = "/C";
    args(2) = "DOC.TXT";
    args(3) = "CONV";
    support::ScriptedPc convertPc(run.dir.path());
    shell::Console console(convertPc);
    comout::ConvertTextFile(console, convertPc.dos(), args, run.credit);

    const std::string written = run.Read("SHOW.COM");
    ASSERT_EQ(written.size(), comout::kComImageSize);
    EXPECT_TRUE(written == run.Read("CONV.COM"));
  }
}

}  // namespace
}  // namespace editor::testing
