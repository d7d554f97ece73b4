/*
 * Compares two routes to a COM file, which must give the same bytes: lines typed into the editor
 * and saved, and the same lines put through the /C conversion as a text file. The other tests call
 * WriteComFile directly on hand-filled pages. They check where rows land in the file, and that an
 * error code set beforehand stops the write.
 */
#include "comout/com_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "comout/com_image.h"
#include "comout/convert.h"
#include "interactive_fixture.h"
#include "platform/cp857.h"

namespace editor::testing {
namespace {

using comout::PageOffset;

constexpr int kDocumentLines = comout::kPageCount * comout::kLinesPerPage;

// Lines of 0 to 79 bytes from 32 to 255, as the editor lets them be typed;
// a third of them empty.
std::vector<std::string> RandomDocument(std::mt19937& rng) {
  // Starts at 1 because empty lines come from the one-in-three skip below.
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
TEST(ComWriter, ProgramEqualsTheConversionOfTheSameText) {
  // With a fixed seed the documents repeat from run to run, so the number in a failure's trace
  // leads back to one text; 30 is the empty document, 31 the one full of byte 255.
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

    // The unnamed stream closes at the end of this statement, so the whole text is in the file
    // before the conversion opens it.
    std::ofstream(run.dir.path() / "DOC.TXT", std::ios::binary) << text;
    shell::ArgList args;
    args(1) = "/C";
    args(2) = "DOC.TXT";
    args(3) = "CONV";
    platform::ScriptedPc convertPc(run.dir.path());
    shell::Console console(convertPc);
    // The credit must be the editor run's own, since it becomes part of the program's status line.
    comout::ConvertTextFile(console, args, run.credit);

    const std::string written = run.dir.Read("SHOW.COM");
    ASSERT_EQ(written.size(), comout::kComImageSize);
    EXPECT_TRUE(written == run.dir.Read("CONV.COM"));
  }
}

class WriteComFileTest : public ::testing::Test {
 protected:
  TempDir dir_;
  platform::ScriptedPc pc_{dir_.path()};
  shell::Console console_{pc_};
  comout::PageSet pages_;
  comout::WorkPage workPage_;
  const std::string credit_ = "Kredi metni 14";
};

TEST_F(WriteComFileTest, ReplacesAFileAndTakesPage4FromTheWorkingPage) {
  // Longer than the 8518 bytes of a program, so a tail left from the old file would show in the
  // size.
  std::ofstream(dir_.path() / "TEST.COM", std::ios::binary) << std::string(20000, 'x');
  pages_.Page(2).Line(1) = "ikinci";
  pages_.Page(4).Line(23) = "eski";
  // Differs from the same line in the page set, so the file shows which source was used.
  workPage_.Line(23) = "yeni";
  int fileError = 0;
  EXPECT_EQ(comout::WriteComFile(console_, pages_, workPage_, "TEST", credit_, fileError),
            comout::WriteResult::kWritten);

  const std::string file = dir_.Read("TEST.COM");
  ASSERT_EQ(file.size(), 8518u);
  EXPECT_EQ(file.substr(0, comout::kViewerStubSize), comout::ViewerStub());
  EXPECT_EQ(file.substr(438, 80), comout::Bytes(comout::BuildStatusLine(credit_)));
  EXPECT_EQ(file.substr(518, 80), std::string(80, ' '));
  EXPECT_EQ(file.substr(PageOffset(2) + 80, 7), "ikinci ");
  EXPECT_EQ(file.substr(PageOffset(4) + 23 * 80, 5), "yeni ");
  EXPECT_EQ(file.substr(8438), std::string(80, ' '));
  EXPECT_EQ(pages_.Page(4).Line(23), "yeni");
  EXPECT_EQ(pc_.ScreenRow(13).rfind("Komutlar:", 0), 0u);
  EXPECT_EQ(fileError, 0);
}

// An error left by the save question's window: nothing is opened, the
// message carries that code where the console prints, and a beep sounds.
TEST_F(WriteComFileTest, ErrorAlreadySetOpensNothingAndSaysSo) {
  console_.Locate(10, 1);
  int fileError = 3;
  EXPECT_EQ(comout::WriteComFile(console_, pages_, workPage_, "TEST", credit_, fileError),
            comout::WriteResult::kFailed);
  // 23 one-byte characters and 57 blanks make up the 80 columns.
  EXPECT_EQ(pc_.ScreenRow(10), std::string("Dosya açılamıyor! ( 3 )"_cp) + std::string(57, ' '));
  EXPECT_EQ(pc_.AttrAt(10, 1), 0x07);
  EXPECT_EQ(console_.row(), 11);
  EXPECT_EQ(pc_.sounds, std::vector<platform::Sound>{platform::Sound{}});
  EXPECT_EQ(fileError, 3);
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

}  // namespace
}  // namespace editor::testing
