// The Linux commands' command lines (/U, /X, /G, /P, /H, and a program
// named alone), read with getopt_long's conventions by the one parser: what
// they take, and that each refusal is one line on standard error, with no
// screen and no file written.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/run_program.h"
#include "comout/com_image.h"
#include "platform/cp857.h"
#include "platform/host_text.h"
#include "shell/credit.h"
#include "support/files.h"
#include "support/scripted_pc.h"

namespace app {
namespace {

using shell::Outcome;

// A folder with a text, a program and a file that is none.
struct Folder {
  // Default member initialisers run before this body, so credit and dir are ready although they
  // are declared further down. The checks are EXPECT_ because ASSERT_ macros return from the
  // function and cannot be used in a constructor.
  Folder() {
    comout::PageSet pages;
    comout::WorkPage work;
    pages.Page(1).Line(1) = "bir";
    // A real program image with one line of text on page 1, so the commands that read a program
    // have one to accept.
    EXPECT_TRUE(support::WriteFile(dir / "show.com", comout::Bytes(comout::BuildComImage(pages, work, credit))));
    EXPECT_TRUE(support::WriteFile(dir / "notes.txt", "bir\n"));
    // The leading dash makes this name read as an option unless "--" comes before it.
    EXPECT_TRUE(support::WriteFile(dir / "-n.txt", "bir\n"));
    // Has the extension of a program but not its contents, for the refusals that depend on what
    // the file holds.
    EXPECT_TRUE(support::WriteFile(dir / "notes.com", "no program"));
  }
  // A sorted set, so that listings taken before and after a run compare equal whatever order the
  // directory is read in. It holds names, not contents.
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.insert(e.path().filename().string());
    return names;
  }
  // Runs "dorvekap ARGS" as the shell passes them.
  Outcome Run(support::ScriptedPc& pc, const std::vector<std::string>& args) {
    // The arguments go in twice: unchanged as a list, and joined into a CP857 command tail, so
    // {"/X", "show.com"} also becomes " /X show.com". The tail is appended to, so pc must be new
    // for every run.
    pc.arguments = args;
    for (const std::string& a : args) pc.commandTail += " " + platform::LocaleToCp857(a);
    // Nothing here catches ScriptEnded, so a command that wrongly fell into the interactive mode
    // would fail its test instead of hanging.
    pc.idlePollLimit = 10;
    return RunProgram(pc);
  }

  std::string credit = shell::BuildCreditText();
  support::TempDir dir;
};

TEST(LinuxCommands, ARefusalIsOneLineOnStandardError) {
  // Ends the refusals of unknown options, surplus operands and missing or invalid values. Usage
  // lines, clashes between options and file failures stand without it.
  const std::string help = " (yardım için: dorvekap --help)";
  const struct {
    std::vector<std::string> args;
    // 2 when the command line itself is refused, 1 when it was understood but a file, a program
    // name or a character in a value was not acceptable.
    int status;
    // The whole line, compared exactly. longname12.txt does not exist, yet the complaint is about
    // its 10 characters before the dot, so the name is checked before the file is read. "/g" is
    // taken in lower case, but SHOW.COM does not find show.com: file names keep their case.
    std::string line;
  } cases[] = {
      {{"/U"}, 2, "Komut:  DORVEKAP /U Metin_Dosyası[.ext] Com_Adı[.COM]"},
      {{"/U", "-n.txt"}, 2, "Bilinmeyen seçenek: -n.txt" + help},
      {{"/U", "notes.txt", "A", "B"}, 2, "Fazla argüman: B" + help},
      {{"/U", "notes.txt", "--charsets", "CP437"}, 2, "Bilinmeyen seçenek: --charsets" + help},
      {{"/U", "longname12.txt"}, 1,
       "Program adı DOS kuralına uymuyor: noktadan önce en çok 8 karakter. Programa bir ad verin: dorvekap /U "
       "METİN PROGRAM"},
      {{"/X", "--bogus", "show.com"}, 2, "Bilinmeyen seçenek: --bogus" + help},
      {{"/X", "notes.com"}, 1, "Bu dosya DORVEKAP ile yapılmış bir program değil!"},
      {{"/X", "show.com", "--sauce=yes"}, 2, "Seçeneğin değeri geçersiz: --sauce=yes" + help},
      {{"/X", "show.com", "--format", "pdf"}, 2, "Seçeneğin değeri geçersiz: --format pdf" + help},
      {{"/X", "show.com", "--title", "Gösteri"}, 2, "--title goes with --sauce or --format bin"},
      {{"/X", "show.com", "--cell=8"}, 2, "--cell goes with --sauce or --format bin"},
      {{"/X", "show.com", "--format=bin", "--charset", "CP437"}, 2, "--format bin writes code page 857: no --charset"},
      {{"/X", "show.com", "--sauce", "--charset", "ISO-8859-9"}, 2,
       "--sauce takes a DOS code page that SAUCE names a font for (CP857, CP437, CP850, ...), not ISO-8859-9"},
      {{"/X", "show.com", "--sauce", "--author", "日本"}, 1, "The author holds a character that CP857 lacks: U+65E5"},
      {{"/D"}, 2, "Usage: dorvekap /D PROGRAM.COM [--dosbox DOSBOX]"},
      {{"/D", "notes.com"}, 1, "Bu dosya DORVEKAP ile yapılmış bir program değil!"},
      {{"/G"}, 2, "Komut:  DORVEKAP /G Program.COM"},
      {{"/G", "show.com", "again.com"}, 2, "Fazla argüman: again.com" + help},
      {{"/g", "SHOW.COM"}, 1, "Dosya okunamıyor! (2)"},
      {{"/P", "show.com", "--page"}, 2, "Seçeneğin değeri eksik: --page" + help},
      {{"/P", "show.com", "--page", "0"}, 2, "Seçeneğin değeri geçersiz: --page 0" + help},
      {{"/P", "show.com", "--page=12"}, 2, "Seçeneğin değeri geçersiz: --page 12" + help},
      {{"/P", "show.com", "--pages", "2"}, 2, "Bilinmeyen seçenek: --pages" + help},
      {{"/P", "show.com", "a", "b"}, 2, "Fazla argüman: b" + help},
      {{"/P", "show.com", "--cell", "09"}, 2, "Seçeneğin değeri geçersiz: --cell 09" + help},
      {{"/H", "show.com", "--page", "2"}, 2, "Bilinmeyen seçenek: --page" + help},
      {{"/H", "--cell"}, 2, "Seçeneğin değeri eksik: --cell" + help},
      {{"--bogus"}, 2, "Bilinmeyen seçenek: --bogus" + help},
      // A program named alone that is none, or none there.
      {{"NOPE.COM"}, 1, "Dosya okunamıyor! (2)"},
      {{"Show.com"}, 1, "Dosya okunamıyor! (2)"},
      {{"notes.com"}, 1, "Bu dosya DORVEKAP ile yapılmış bir program değil!"},
  };
  for (const auto& c : cases) {
    std::string what;
    for (const std::string& a : c.args) what += a + " ";
    SCOPED_TRACE(what);
    Folder folder;
    // Taken before the run; the same set afterwards proves that a refused command left no new file
    // behind and removed none.
    const std::set<std::string> before = folder.Files();
    support::ScriptedPc pc(folder.dir.path());
    // An untouched machine on the same folder, whose screen is what the other one must still show
    // after the refusal.
    const support::ScriptedPc blank(folder.dir.path());
    const Outcome outcome = folder.Run(pc, c.args);
    EXPECT_EQ(ExitStatus(outcome), c.status);
    EXPECT_EQ(pc.errors, c.line + "\n");
    EXPECT_EQ(pc.text, "");
    EXPECT_EQ(pc.ScreenText(), blank.ScreenText());
    // No beep, unlike the failures that are shown on the screen.
    EXPECT_TRUE(pc.sounds.empty());
    EXPECT_EQ(folder.Files(), before);
  }
}

// Options anywhere among the operands, as "--name value" or "--name=value",
// the last one given counting; "--" ends them. A success is one line that
// names the file written.
TEST(LinuxCommands, OptionsStandAnywhereAndDoubleDashEndsThem) {
  const struct {
    std::vector<std::string> args;
    // The name expected in the message and on disk. A missing extension is added, as in "art" to
    // art.TXT, while a given one stays as typed, as in ekran.bin. With --format=bin and then
    // --format=text the result is show.TXT, so the later value won. After "--", even "--page" is
    // an operand and gives --page.TXT.
    std::string written;
  } cases[] = {
      {{"/P", "--page=3", "show.com"}, "show.PNG"},
      {{"/P", "show.com", "--page", "1", "--page", "2", "bir"}, "bir.PNG"},
      {{"/P", "show.com", "--cell=9", "--page", "4"}, "show.PNG"},
      {{"/H", "--cell", "9", "show.com", "page"}, "page.html"},
      {{"/U", "--", "-n.txt"}, "-n.COM"},
      {{"/X", "show.com", "--", "--page"}, "--page.TXT"},
      {{"/X", "--sauce", "show.com", "art", "--title=Gösteri", "--cell", "8"}, "art.TXT"},
      {{"/X", "show.com", "--format", "bin"}, "show.BIN"},
      {{"/X", "show.com", "--format=bin", "--author", "Ayşe", "ekran.bin"}, "ekran.bin"},
      {{"/X", "show.com", "--format=bin", "--format=text"}, "show.TXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    Folder folder;
    support::ScriptedPc pc(folder.dir.path());
    EXPECT_EQ(folder.Run(pc, c.args), Outcome::Wrote(c.written).Plain());
    EXPECT_EQ(pc.text, "Yazıldı: " + c.written + "\n");
    EXPECT_EQ(pc.errors, "");
    // Looks for the file itself, since the message alone would not prove that it was written.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.dir / c.written));
  }
}

// Output that standard output or standard error did not take is a failure.
TEST(LinuxCommands, OutputThatCannotBeWrittenIsAFailure) {
  // One command whose whole result is text and one that writes a file, so a lost message counts as
  // a failure in both. The vector type is spelled out because nested braces alone give the loop no
  // type to deduce.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"--help"}, {"/X", "show.com"}}) {
    SCOPED_TRACE(args.front());
    Folder folder;
    support::ScriptedPc pc(folder.dir.path());
    pc.outputFails = true;
    EXPECT_EQ(ExitStatus(folder.Run(pc, args)), 1);
    // Compares the end only, leaving room for error text that came before this message.
    EXPECT_TRUE(pc.errors.ends_with("Standart çıktı ya da standart hata yazılamıyor!\n")) << pc.errors;
  }
}

}  // namespace
}  // namespace app
