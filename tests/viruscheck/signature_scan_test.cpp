/*
 * Plants virus signatures in generated program files, scans them and checks the rows, colours,
 * beeps and outcome that result. A Scan object does its whole run in the constructor, so a test
 * fills a Bytes buffer, builds a Scan and hands it to ExpectFound or ExpectNothingFound. Those two
 * derive the expected rows from an entry's index in kViruses, so that table must keep the order in
 * which the scan searches. The tests for device faults, the sysfs file and the self-check's report
 * set up their own machine, because they need a step that the constructor has no place for.
 */
#include "viruscheck/signature_scan.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/cp857.h"
#include "shell/credit.h"
#include "viruscheck/self_check.h"
#include "viruscheck_fixture.h"

namespace viruscheck {
namespace {

using namespace viruscheck::testing;

// The names are padded to 14 characters, so the text after them starts in the same column for each
// entry; the column numbers in ExpectFound rely on this.
std::string NotFoundLine(const Virus& v) { return "Araştırılan virüs: " + std::string(v.name) + " -->  Bulunamadı."; }

std::string FoundLine(const Virus& v, int sector) {
  return "Araştırılan virüs: " + std::string(v.name) + " -->  BULUNDU!  RelatifSektör: " + std::to_string(sector);
}

// A scan of the file planted as the program file, on the report screen as
// the self-check leaves it: light grey, cursor at the start of row 24.
struct Scan {
  explicit Scan(const Bytes& file) {
    WriteFile(dir.path() / kProgramFile, file);
    console.SetColors(7, 0);
    console.Clear();
    console.Locate(24, 1);
    outcome = SignatureScan(console, pc.dos());
  }
  // Rows count from 1. On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the
  // whole text is erased and the result is "".
  std::string Row(int row) const {
    std::string text = host::Cp857TextToUtf8(pc.ScreenRow(row));
    return text.erase(text.find_last_not_of(' ') + 1);
  }

  // The order of these members matters: pc is built from dir's path and console from pc, and all
  // three must exist before the constructor's body writes the file and scans.
  TempDir dir;
  support::ScriptedPc pc{dir.path()};
  shell::Console console{pc};
  shell::Outcome outcome;
};

// After a find the found line stands on row 22, the entries searched before
// it above, in table order.
void ExpectFound(const Scan& scan, std::size_t entry, int sector, const std::string& what) {
  EXPECT_EQ(scan.Row(22), FoundLine(kViruses[entry], sector)) << what;
  for (std::size_t before = 0; before < entry; ++before) {
    // Each later line pushes the earlier ones up by one. For entry 4 the entries 0 to 3 stand on
    // rows 18 to 21, and row 17 above them must be blank.
    EXPECT_EQ(scan.Row(22 - static_cast<int>(entry - before)), NotFoundLine(kViruses[before])) << what;
  }
  EXPECT_EQ(scan.Row(21 - static_cast<int>(entry)), "") << what;
  EXPECT_EQ(scan.Row(23), "") << what;
  EXPECT_EQ(scan.Row(24), "") << what;
  // The cursor fields count from 0, so 23 and 0 mean row 24, column 1.
  EXPECT_EQ(scan.pc.video.cursor.row, 23) << what;
  EXPECT_EQ(scan.pc.video.cursor.col, 0) << what;
  EXPECT_EQ(scan.pc.sounds, kTwoBeeps) << what;
  EXPECT_EQ(scan.outcome.kind, shell::Outcome::Kind::kInfected) << what;
  // The line for a calling script names the virus.
  const std::string_view name = kViruses[entry].name;
  EXPECT_EQ(scan.outcome.message.text,
            std::string("Program dosyasında virüs bulundu: "_cp) + std::string(name.substr(0, name.find_last_not_of(' ') + 1)))
      << what;
  // " BULUNDU!" blinks in bright white; the sector text is light grey again.
  for (int col = 39; col <= 47; ++col) EXPECT_EQ(scan.pc.AttrAt(22, col), pc::TextAttribute(31, 0)) << what;
  EXPECT_EQ(scan.pc.AttrAt(22, 38), pc::TextAttribute(7, 0)) << what;
  EXPECT_EQ(scan.pc.AttrAt(22, 48), pc::TextAttribute(7, 0)) << what;
}

void ExpectNothingFound(const Scan& scan, const std::string& what) {
  for (std::size_t i = 0; i < kViruses.size(); ++i) {
    // The six entries fill rows 16 to 21, with the blank row 22 between them and the advice on row
    // 23.
    EXPECT_EQ(scan.Row(16 + static_cast<int>(i)), NotFoundLine(kViruses[i])) << what;
  }
  EXPECT_EQ(scan.Row(22), "") << what;
  EXPECT_EQ(scan.Row(23), "Herhangi bir Anti-VİRÜS programıyla yeniden tarama yapınız!") << what;
  EXPECT_TRUE(scan.pc.sounds.empty()) << what;
  EXPECT_EQ(scan.outcome.kind, shell::Outcome::Kind::kChanged) << what;
}

TEST(SignatureScan, EachSignatureIsFoundWithItsRelativeSector) {
  const struct {
    const char* where;
    std::size_t offset;  // 0-based offset of the signature's first byte
    std::size_t fileSize;
    // The whole part of (offset + 1) / 512, as the position counts from 1: offset 510 gives 511 /
    // 512 = 0, offset 511 gives 512 / 512 = 1, and 123456 gives 241.
    int sector;
  } placements[] = {
      {"at the first byte", 0, 100, 0},
      {"at position 511", 510, 1000, 0},
      {"at position 512", 511, 1000, 1},
      {"ending on the last byte of a one-chunk file", 9985, 10000, 19},
      {"across the first chunk's end", 9995, 20000, 19},
      {"ending on the last byte of a 10001-byte file", 9986, 10001, 19},
      {"deep in a large file", 123456, 200000, 241},
  };
  for (std::size_t entry = 0; entry < kViruses.size(); ++entry) {
    for (const auto& p : placements) {
      Bytes file = Filler(p.fileSize);
      Plant(file, p.offset, kViruses[entry]);
      const Scan scan(file);
      ExpectFound(scan, entry, p.sector, std::string(kViruses[entry].name) + " " + p.where);
    }
  }
}

TEST(SignatureScan, FileWithoutSignaturesReportsEachAsNotFound) {
  Bytes fourteen = SignatureOf(kViruses[0]);
  fourteen.pop_back();
  Bytes cut = Filler(20000);
  const Bytes signature = SignatureOf(kViruses[2]);
  // Copies 14 of the 15 bytes onto the file's last 14. Plant would write the fifteenth past the
  // end of the buffer.
  std::copy(signature.begin(), signature.end() - 1, cut.end() - 14);
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"an empty file", {}},
      {"the first 14 bytes of a signature", fourteen},
      {"a file of several chunks", Filler(35000)},
      {"a signature cut off by the end of the file", cut},
  };
  for (const auto& c : cases) {
    const Scan scan(c.file);
    ExpectNothingFound(scan, c.what);
  }
}

TEST(SignatureScan, AFileOfExactlyOneSignatureIsScanned) {
  const Scan scan(SignatureOf(kViruses[3]));
  ExpectFound(scan, 3, 0, "fifteen bytes");
}

TEST(SignatureScan, TableOrderDecidesWhichIsReported) {
  Bytes file = Filler(30000);
  Plant(file, 100, kViruses[4]);    // found first in the file
  Plant(file, 12000, kViruses[1]);  // but earlier in the table
  const Scan scan(file);
  // Offset 12000 gives 12001 / 512 = sector 23; a report of the signature at offset 100 would show
  // sector 0.
  ExpectFound(scan, 1, 23, "two signatures");
  const std::string screen = Screen(scan.pc);
  EXPECT_EQ(screen.find("*ACV*"), std::string::npos) << "no entry after the find is searched";
  EXPECT_EQ(screen.find("*DARK AVENGER*"), std::string::npos);
}

TEST(SignatureScan, ASignatureThatOccursTwiceIsReportedAtItsFirstOccurrence) {
  Bytes file = Filler(30000);
  // Planted out of file order. The three offsets lie in sectors 23, 19 and 48, so the sector
  // number alone tells which occurrence was reported.
  Plant(file, 12000, kViruses[5]);
  Plant(file, 9995, kViruses[5]);  // both lie in the second chunk
  Plant(file, 25000, kViruses[5]);
  const Scan scan(file);
  ExpectFound(scan, 5, 19, "three times");
}

TEST(SignatureScan, FoundScreenFollowsTheSelfCheckReport) {
  TempDir dir;
  Bytes file = Filler(20000);
  Plant(file, 9995, kViruses[4]);
  WriteFile(dir.path() / kProgramFile, file);
  support::ScriptedPc pc(dir.path());
  shell::Console console(pc);
  EXPECT_EQ(RunSelfCheck(pc, console, HeaderDigits{}).kind, shell::Outcome::Kind::kInfected);
  EXPECT_EQ(Screen(pc), Fixture("found.txt"));
  EXPECT_EQ(Colours(pc), Fixture("found.colours"));
  // One beep comes from the self-check's mismatch report and two from the find.
  EXPECT_EQ(pc.sounds, std::vector<support::Sound>(3, support::Sound{0, 0}));
}

// A program file that the scan cannot open or read ends it with one line
// and a beep: the scan's line begun, the message takes the next.
TEST(SignatureScan, DeviceFaultsEndWithOneLineAndABeep) {
  using support::Fault;
  const struct {
    const char* what;
    Fault fault;
    // A drive that is not ready fails at the open, before anything is printed. The read fault
    // comes when the first entry's line has already been begun, so that part stays on the screen.
    std::string before;  // row 22
    std::string line;    // row 23
  } cases[] = {
      {"the drive is not ready", Fault::kNotReady, "", "Dosya açılamıyor! ( 21 )"},
      {"a read fault", Fault::kReadFault, "Araştırılan virüs: " + std::string(kViruses[0].name) + " -->", "Dosya okunamıyor! ( 30 )"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir.path() / kProgramFile, Filler(3000));
    support::ScriptedPc pc(dir.path());
    shell::Console console(pc);
    console.Locate(24, 1);
    // The fault is set only after the file is in place and just before the scan, so it strikes the
    // scan's own disk calls.
    pc.disk.Inject(c.fault);
    const shell::Outcome outcome = SignatureScan(console, pc.dos());
    ASSERT_EQ(outcome.kind, shell::Outcome::Kind::kFailed);
    // The scan hands its failure message back in the outcome, so the test shows it here, as
    // RunSelfCheck does for the self-check.
    shell::ShowMessage(console, outcome.message);
    std::string row22 = host::Cp857TextToUtf8(pc.ScreenRow(22));
    std::string row23 = host::Cp857TextToUtf8(pc.ScreenRow(23));
    EXPECT_EQ(row22.erase(row22.find_last_not_of(' ') + 1), c.before);
    EXPECT_EQ(row23.erase(row23.find_last_not_of(' ') + 1), c.line);
    EXPECT_EQ(pc.sounds, kOneBeep);
  }
}

TEST(SignatureScan, FileShorterThanItsLengthSaysEndsTheSearch) {
  // sysfs files claim 4096 bytes and give a few: the search must not step
  // backwards and read the same bytes for ever.
  const fs::path special = "/sys/devices/system/cpu/online";
  // The existence test comes first because file_size throws on a missing path. The claimed length
  // must exceed the 15 bytes of a signature, or the file would not exercise the search.
  if (!fs::exists(special) || fs::file_size(special) <= 15) GTEST_SKIP() << "no such sysfs file";
  TempDir dir;
  fs::create_symlink(special, dir.path() / kProgramFile);
  support::ScriptedPc pc(dir.path());
  shell::Console console(pc);
  console.Locate(24, 1);
  // A search that never ended would hang here; coming back with the nothing-found result is the
  // point of the test.
  EXPECT_EQ(SignatureScan(console, pc.dos()).kind, shell::Outcome::Kind::kChanged);
  EXPECT_EQ(host::Cp857TextToUtf8(pc.ScreenRow(23)).substr(0, 12), "Herhangi bir");
}

}  // namespace
}  // namespace viruscheck
