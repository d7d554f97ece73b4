// /D through the real binary: with a script in place of DOSBox, what it is given
// and that its folder goes, also when a signal ends /D; with Debian's DOSBox
// under Xvfb, the screens it shows against /P's pictures and the Turkish
// letters of its code page 857 font.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "comout/com_image.h"
#include "pc/cp857.h"
#include "preview/preview.h"
#include "support/binary_run.h"
#include "support/files.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A shell script of that text, executable.
void Script(const fs::path& path, const std::string& text) {
  ASSERT_TRUE(support::WriteFile(path, "#!/bin/sh\n" + text));
  fs::permissions(path, fs::perms::owner_all);
}

bool Installed(const std::string& name) {
  std::istringstream path(std::getenv("PATH") == nullptr ? "" : std::getenv("PATH"));
  for (std::string dir; std::getline(path, dir, ':');) {
    if (!dir.empty() && ::access((fs::path(dir) / name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// strace's arguments that run dorvekap with `args`, the calls that `inject`
// names faulted as it says.
std::vector<std::string> Traced(const std::string& inject, const std::vector<std::string>& args) {
  std::vector<std::string> all = {"-qq", "-o", "/dev/null", "-e", "inject=" + inject, support::BuiltBinary().string()};
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

// An environment with one change more.
std::vector<std::pair<std::string, const char*>> Plus(std::vector<std::pair<std::string, const char*>> env,
                                                      std::pair<std::string, const char*> change) {
  env.push_back(std::move(change));
  return env;
}

// ASAN_OPTIONS for dorvekap under strace: LeakSanitizer cannot run under a
// tracer.
const char* TracedAsanOptions() {
  static const std::string options =
      std::string(std::getenv("ASAN_OPTIONS") != nullptr ? std::getenv("ASAN_OPTIONS") : "") + ":detect_leaks=0";
  return options.c_str();
}

// A folder holding a program made by /U of `text` as NAME, and a folder for
// TMPDIR.
struct Folders {
  Folders(const std::string& text, const std::string& name) : program(work / name) {
    EXPECT_TRUE(support::WriteFile(work / "text.txt", text));
    EXPECT_EQ(support::RunBinary({.args = {"/U", "text.txt", name}, .dir = work.path()}).status, 0);
  }
  // /D's environment with a script in DOSBox's place: TMPDIR, and a display
  // named, which the script does not open.
  std::vector<std::pair<std::string, const char*>> Env() const {
    return {{"TMPDIR", tmp.path().c_str()}, {"DISPLAY", ":99"}, {"WAYLAND_DISPLAY", nullptr}};
  }
  support::TempDir work;
  support::TempDir tmp;
  fs::path program;
};

// Whether the process runs: a zombie waits only to be reaped.
bool Running(pid_t pid) {
  const std::string stat = support::ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t end = stat.rfind(')');
  return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] != 'Z';
}

// The script in place of DOSBox keeps what it was given in the folder log: its
// arguments, its working folder, that folder's mode and files, and it ends
// with status 3.
TEST(Dosbox, RunsItsDosboxOnACopyInAPrivateFolderThatGoesAfterIt) {
  Folders folders("bir\n", "my show; touch OOPS \"x\".com");
  support::TempDir log;
  Script(log / "dosbox",
         "log=\"$(dirname \"$0\")\"\n"
         "printf '%s\\n' \"$@\" > \"$log/args\"\n"
         "pwd > \"$log/folder\"\n"
         "stat -c %a . > \"$log/mode\"\n"
         "cp -p * \"$log/\"\n"
         "exit 3\n");
  const std::set<std::string> before = support::NamesIn(folders.work.path());
  const support::Ended run = support::RunBinary({.args = {"/D", folders.program.filename(), "--dosbox", log / "dosbox"},
                                                 .dir = folders.work.path(),
                                                 .env = folders.Env()});
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");

  // No name reaches DOSBox's command line: the configuration has it.
  EXPECT_EQ(support::ReadFile(log / "args"), "-conf\ndosbox.conf\n");
  const fs::path folder = support::ReadFile(log / "folder").substr(0, support::ReadFile(log / "folder").size() - 1);
  EXPECT_EQ(folder.parent_path(), folders.tmp.path());
  EXPECT_TRUE(folder.filename().string().starts_with("dorvekap-")) << folder;
  EXPECT_EQ(support::ReadFile(log / "mode"), "700\n");
  EXPECT_EQ(support::ReadFile(log / "MY_SHOW_.COM"), support::ReadFile(folders.program));
  const std::string configuration = support::ReadFile(log / "dosbox.conf");
  for (const char* line : {"\nnosound=true\n", "\naspect=false\n", "\nscaler=none\n", "\noutput=surface\n",
                           "\n[autoexec]\n@echo off\nkeyb tr 857\nmount c .\nc:\nC:\\MY_SHOW_.COM\nexit\n"}) {
    EXPECT_NE(configuration.find(line), std::string::npos) << line;
  }
  EXPECT_TRUE(configuration.ends_with("exit\n"));

  EXPECT_EQ(support::NamesIn(folders.tmp.path()), std::set<std::string>{}) << "the folder is gone";
  EXPECT_EQ(support::NamesIn(folders.work.path()), before) << "the program's folder is as it was";
}

TEST(Dosbox, SaysWhyItCannotRun) {
  const std::string help = "; see: dorvekap --help";
  const struct {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, const char*>> env;
    int status;
    std::string err;
  } cases[] = {
      {{"/D", "show.com", "--dosbox", "/no/such/dosbox"}, {}, 2,
       "dorvekap: cannot start DOSBox: '/no/such/dosbox': No such file or directory\n"},
      {{"/D", "show.com"}, {{"PATH", "/no/such/folder"}}, 2,
       "dorvekap: cannot start DOSBox: 'dosbox': No such file or directory\n"},
      {{"/D", "show.com", "--dosbox", "./text.txt"}, {}, 2,
       "dorvekap: cannot start DOSBox: './text.txt': Permission denied\n"},
      {{"/D", "show.com", "--dosbox", "/bin/true"}, {{"TMPDIR", "/no/such/folder"}}, 1,
       "dorvekap: cannot make a folder for DOSBox: '/no/such/folder/dorvekap-XXXXXX': No such file or directory\n"},
      {{"/D", "text.txt", "--dosbox", "/bin/true"}, {}, 1, "dorvekap: 'text.txt' is no program made by dorvekap\n"},
      {{"/D", "none.com", "--dosbox", "/bin/true"}, {}, 1,
       "dorvekap: cannot read 'none.com': No such file or directory (2)\n"},
      {{"/D"}, {}, 2, "dorvekap: missing file operand" + help + "\n"},
      {{"/D", "show.com", "--dosbox="}, {}, 2, "dorvekap: a file name cannot be empty" + help + "\n"},
      {{"/D", "show.com", "show.com"}, {}, 2, "dorvekap: extra operand 'show.com'" + help + "\n"},
      {{"/D", "show.com", "--dosbox", "/bin/true"}, {{"DISPLAY", ""}}, 2,
       "dorvekap: /D needs a display for DOSBox's window, and neither DISPLAY nor WAYLAND_DISPLAY names one\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    Folders folders("bir\n", "show.com");
    std::vector<std::pair<std::string, const char*>> env = folders.Env();
    env.insert(env.end(), c.env.begin(), c.env.end());
    const support::Ended run = support::RunBinary({.args = c.args, .dir = folders.work.path(), .env = env});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(support::NamesIn(folders.tmp.path()), std::set<std::string>{});
  }
}

// /D of show.com with a script in DOSBox's place that leaves the file "ran"
// in log.
support::Ended RunMarkingDosbox(const Folders& folders, const support::TempDir& log,
                                std::vector<std::pair<std::string, const char*>> env) {
  Script(log / "dosbox", "echo > \"$(dirname \"$0\")/ran\"\n");
  return support::RunBinary({.args = {"/D", "show.com", "--dosbox", log / "dosbox"},
                             .dir = folders.work.path(),
                             .env = std::move(env)});
}

// Without a display, as over ssh, /D says so at once: DOSBox never starts
// (it would end only after seconds, or never with standard input from
// /dev/null). A Wayland display will do.
TEST(Dosbox, NeedsADisplay) {
  const struct {
    const char* display;
    const char* wayland;
    int status;
  } cases[] = {
      {nullptr, nullptr, 2},
      {"", "", 2},
      {nullptr, "wayland-0", 0},
      {":1", nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.display ? c.display : "unset") + " / " + (c.wayland ? c.wayland : "unset"));
    Folders folders("bir\n", "show.com");
    support::TempDir log;
    const support::Ended run =
        RunMarkingDosbox(folders, log, Plus(Plus(folders.Env(), {"DISPLAY", c.display}), {"WAYLAND_DISPLAY", c.wayland}));
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(fs::exists(log / "ran"), c.status == 0);
    if (c.status != 0) {
      EXPECT_NE(run.err.find("DISPLAY"), std::string::npos) << run.err;
    }
  }
}

// DOSBox's banner and configuration lines stay off standard output, and
// show on standard error only when it failed: by its exit status, or by its
// own words where it ends with 0 all the same (SDL found no window).
TEST(Dosbox, ShowsWhatDosboxWroteOnlyWhenItFailed) {
  const std::string banner = "echo 'DOSBox version 0.74-3'\necho 'CONFIG:Loading primary settings' >&2\n";
  const std::string shown = "DOSBox version 0.74-3\nCONFIG:Loading primary settings\n";
  const struct {
    std::string script;
    int status;
    std::string err;
  } cases[] = {
      {banner + "exit 0\n", 0, ""},
      {banner + "exit 4\n", 4, shown},
      {banner + "echo \"Exit to error: Can't init SDL No available video device\"\nexit 0\n", 1,
       shown + "Exit to error: Can't init SDL No available video device\n"
               "dorvekap: DOSBox could not run the program; its lines above say why\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Folders folders("bir\n", "show.com");
    support::TempDir log;
    Script(log / "dosbox", c.script);
    const support::Ended run = support::RunBinary(
        {.args = {"/D", "show.com", "--dosbox", log / "dosbox"}, .dir = folders.work.path(), .env = folders.Env()});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}

// Another user of a TMPDIR that all may write to and that has no sticky
// bit can put a link or a folder of theirs at the name of /D's folder right
// after it is made. /D then starts no DOSBox and writes nothing there.
TEST(Dosbox, RefusesAFolderPutInThePlaceOfItsOwn) {
  support::TempDir theirs;
  const std::string link = "link:" + theirs.path().string();
  for (const char* swap : {link.c_str(), "open"}) {
    SCOPED_TRACE(swap);
    Folders folders("bir\n", "show.com");
    support::TempDir log;
    const support::Ended run = RunMarkingDosbox(
        folders, log,
        Plus(Plus(Plus(folders.Env(), {"LD_PRELOAD", DORVEKAP_SWAP_AFTER_MKDTEMP}), {"DORVEKAP_SWAP", swap}),
             {"ASAN_OPTIONS", "verify_asan_link_order=0"}));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.starts_with("dorvekap: cannot make a folder for DOSBox: ")) << run.err;
    EXPECT_TRUE(run.err.ends_with(": File exists\n")) << run.err;
    EXPECT_FALSE(fs::exists(log / "ran")) << "DOSBox was started";
    EXPECT_EQ(support::NamesIn(theirs.path()), std::set<std::string>{});
  }
}

// A wait for DOSBox's end that fails is a failure of /D, not DOSBox's
// success: under strace, every wait fails as if DOSBox were no child.
// DOSBox is killed then, not left to run on in a folder that is gone: the
// script in its place would leave a file a moment later.
TEST(Dosbox, SaysWhenItCannotWaitForDosbox) {
  Folders folders("bir\n", "show.com");
  support::TempDir log;
  Script(log / "dosbox", "sleep 0.2\necho > " + (log / "ran-on").string() + "\n");
  const support::Ended run = support::RunBinary(
      {.args = Traced("waitid,wait4:error=ECHILD", {"/D", "show.com", "--dosbox", log / "dosbox"}),
       .dir = folders.work.path(),
       .env = Plus(folders.Env(), {"ASAN_OPTIONS", TracedAsanOptions()}),
       .program = "strace",
       .argv0 = "strace"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "dorvekap: cannot wait for DOSBox: '" + (log / "dosbox").string() + "': No child processes\n");
  EXPECT_EQ(support::NamesIn(folders.tmp.path()), std::set<std::string>{});
  std::this_thread::sleep_for(500ms);
  EXPECT_FALSE(fs::exists(log / "ran-on")) << "DOSBox was left running";
}

// A signal that ends /D ends its DOSBox too and removes the folder, with
// what DOSBox made in subfolders of it (Ctrl+F5 writes capture/*.png).
TEST(Dosbox, ASignalEndsDosboxAndRemovesTheFolder) {
  for (const int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sigabbrev_np(sig));
    Folders folders("bir\n", "show.com");
    support::TempDir log;
    Script(log / "dosbox",
           "log=\"$(dirname \"$0\")\"\n"
           "trap 'echo ended > \"$log/ended\"; exit 0' TERM\n"
           "mkdir -p capture/more && echo > capture/show_000.png && echo > capture/more/x\n"
           "echo > \"$log/started\"\n"
           "while :; do sleep 0.01; done\n");
    support::BinaryRun run({.args = {"/D", "show.com", "--dosbox", log / "dosbox"},
                            .dir = folders.work.path(),
                            .env = folders.Env()});
    for (int i = 0; i < 500 && !fs::exists(log / "started"); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(fs::exists(log / "started"));
    EXPECT_EQ(support::NamesIn(folders.tmp.path()).size(), 1u);
    ::kill(run.pid(), sig);
    EXPECT_TRUE(run.WaitForSignal(sig));
    for (int i = 0; i < 500 && !fs::exists(log / "ended"); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(fs::exists(log / "ended")) << "DOSBox was ended";
    EXPECT_EQ(support::NamesIn(folders.tmp.path()), std::set<std::string>{});
  }
}

// A signal that ends /D removes the folder only once DOSBox has ended, so
// that what DOSBox writes there as it ends goes with the folder; a script
// in DOSBox's place that ignores SIGTERM is killed, and the folder goes all
// the same. Run under strace, which holds the folder's removal back for
// half a second an entry, so that a file written at the end comes before it.
TEST(Dosbox, ASignalRemovesTheFolderOnlyOnceDosboxHasEnded) {
  const struct {
    const char* what;
    const char* trap;
  } cases[] = {
      {"writes a file as it ends", "trap 'echo > written-at-the-end; exit 0' TERM\n"},
      {"ignores SIGTERM", "trap '' TERM\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Folders folders("bir\n", "show.com");
    support::TempDir log;
    Script(log / "dosbox", "log=\"$(dirname \"$0\")\"\n" + std::string(c.trap) +
                               "echo $$ $PPID > \"$log/pids\"; mv \"$log/pids\" \"$log/started\"\n"
                               "while :; do sleep 0.01; done\n");
    support::BinaryRun run({.args = Traced("unlinkat:delay_enter=500000", {"/D", "show.com", "--dosbox", log / "dosbox"}),
                            .dir = folders.work.path(),
                            .env = Plus(folders.Env(), {"ASAN_OPTIONS", TracedAsanOptions()}),
                            .program = "strace",
                            .argv0 = "strace"});
    for (int i = 0; i < 500 && !fs::exists(log / "started"); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(fs::exists(log / "started"));
    pid_t script = -1;
    pid_t dorvekap = -1;
    std::istringstream(support::ReadFile(log / "started")) >> script >> dorvekap;
    ASSERT_GT(dorvekap, 0);
    ::kill(dorvekap, SIGTERM);
    EXPECT_TRUE(run.WaitForSignal(SIGTERM));
    EXPECT_NE(::kill(script, 0), 0) << "the script in DOSBox's place is gone";
    EXPECT_EQ(support::NamesIn(folders.tmp.path()), std::set<std::string>{});
  }
}

// /D killed, where no handler can end its DOSBox, leaves no DOSBox running.
TEST(Dosbox, DosboxEndsWhenDIsKilled) {
  Folders folders("bir\n", "show.com");
  support::TempDir log;
  Script(log / "dosbox",
         "log=\"$(dirname \"$0\")\"\n"
         "echo $$ > \"$log/pid\"; mv \"$log/pid\" \"$log/started\"\n"
         "while :; do sleep 0.01; done\n");
  support::BinaryRun run(
      {.args = {"/D", "show.com", "--dosbox", log / "dosbox"}, .dir = folders.work.path(), .env = folders.Env()});
  for (int i = 0; i < 500 && !fs::exists(log / "started"); ++i) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(fs::exists(log / "started"));
  pid_t script = -1;
  std::istringstream(support::ReadFile(log / "started")) >> script;
  ASSERT_GT(script, 0);
  ::kill(run.pid(), SIGKILL);
  EXPECT_TRUE(run.WaitForSignal(SIGKILL));
  for (int i = 0; i < 200 && Running(script); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(Running(script)) << "DOSBox runs on";
}

// Pictures: the screen of a DOSBox window, the pages /P draws.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row
  std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
};

// A binary PPM file (P6, 8 bits a colour) as ImageMagick writes it.
std::optional<Picture> ReadPpm(const std::string& bytes) {
  std::istringstream in(bytes);
  std::string magic;
  Picture picture;
  int maximum = 0;
  if (!(in >> magic >> picture.width >> picture.height >> maximum) || magic != "P6" || maximum != 255) {
    return std::nullopt;
  }
  in.get();
  for (int i = 0; i < picture.width * picture.height; ++i) {
    const int r = in.get(), g = in.get(), b = in.get();
    if (!in) return std::nullopt;
    picture.rgb.push_back(static_cast<std::uint32_t>(r << 16 | g << 8 | b));
  }
  return picture;
}

std::optional<Picture> RunForPpm(const std::string& program, const std::vector<std::string>& args,
                                 const std::string& display) {
  const support::Ended run = support::RunBinary(
      {.args = args, .env = {{"DISPLAY", display.c_str()}}, .program = program, .argv0 = program, .limit = 5s});
  if (run.status != 0) return std::nullopt;
  return ReadPpm(run.out);
}

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

// The dots of a cell: '#' for the foreground colour, '.' for the
// background, '?' for any other.
std::vector<std::string> Dots(const Picture& p, int left, int top, int row, int col, pc::Cell cell) {
  std::vector<std::string> rows;
  for (int y = 0; y < kCellHeight; ++y) {
    std::string dots;
    for (int x = 0; x < kCellWidth; ++x) {
      const std::uint32_t colour = p.at(left + col * kCellWidth + x, top + row * kCellHeight + y);
      dots += colour == pc::kVgaColours[cell.attr & 15] ? '#'
              : colour == pc::kVgaColours[cell.attr >> 4] ? '.'
                                                                  : '?';
    }
    rows.push_back(dots);
  }
  return rows;
}

bool IsBoxDrawing(std::uint8_t byte) {
  const char32_t c = pc::kCp857TextCharacters[byte];
  return c >= U'\u2500' && c <= U'\u259F';
}

// Whether the screen at (left, top) of the shot shows every box-drawing
// cell of `screen` as the picture of /P does, dot for dot.
bool BoxDrawingsMatch(const Picture& shot, int left, int top, const Picture& page,
                      const pc::VideoMemory& screen) {
  for (int row = 0; row < pc::kScreenRows; ++row) {
    for (int col = 0; col < pc::kScreenCols; ++col) {
      if (!IsBoxDrawing(screen.at(row, col).ch)) continue;
      for (int y = row * kCellHeight; y < (row + 1) * kCellHeight; ++y) {
        for (int x = col * kCellWidth; x < (col + 1) * kCellWidth; ++x) {
          if (shot.at(left + x, top + y) != page.at(x, y)) return false;
        }
      }
    }
  }
  return true;
}

// The Turkish letters: their CP857 bytes, and whether code page 437 has
// the same letter at that byte.
constexpr struct {
  std::uint8_t byte;
  const char* letter;
  bool in437;
} kTurkish[] = {
    {0x80, "Ç", true},  {0x87, "ç", true},  {0xA6, "Ğ", false}, {0xA7, "ğ", false},
    {0x98, "İ", false}, {0x8D, "ı", false}, {0x99, "Ö", true},  {0x94, "ö", true},
    {0x9E, "Ş", false}, {0x9F, "ş", false}, {0x9A, "Ü", true},  {0x81, "ü", true},
};

// data/dosbox_cp857_glyphs.txt: a line with the byte in hexadecimal and
// the letter, then its 16 rows of dots; lines from "# " on are comments.
std::map<std::uint8_t, std::vector<std::string>> ReadGlyphs(const fs::path& path) {
  std::ifstream in(path);
  std::map<std::uint8_t, std::vector<std::string>> glyphs;
  std::uint8_t byte = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.starts_with("# ")) continue;
    if (line.size() == kCellWidth && line.find_first_not_of(".#") == std::string::npos) {
      glyphs[byte].push_back(line);
    } else {
      byte = static_cast<std::uint8_t>(std::stoi(line.substr(0, 2), nullptr, 16));
    }
  }
  return glyphs;
}

// An X server of its own, on a display it finds free.
class Display {
 public:
  Display()
      : server_({.args = {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                 .program = "Xvfb",
                 .argv0 = "Xvfb",
                 .limit = 120s}) {
    if (server_.WaitFor("\n")) name_ = ":" + server_.output().out.substr(0, server_.output().out.find('\n'));
  }
  // SIGTERM, so that the server removes its socket and lock file.
  ~Display() {
    ::kill(server_.pid(), SIGTERM);
    server_.Finish();
  }
  const std::string& name() const { return name_; }

 private:
  support::BinaryRun server_;
  std::string name_;
};

// A /D run on the display, its DOSBox's window, and its screen.
class DosboxWindow {
 public:
  DosboxWindow(const Display& display, const Folders& folders, std::vector<std::string> args)
      : display_(display.name()),
        run_({.args = std::move(args),
              .dir = folders.work.path(),
              .env = {{"DISPLAY", display_.c_str()}, {"TMPDIR", folders.tmp.path().c_str()},
                      {"HOME", home_.path().c_str()}},
              .limit = 60s}) {
    const support::Ended search = Tool("xdotool", {"search", "--sync", "--limit", "1", "--name", "^DOSBox"});
    window_ = search.out.substr(0, search.out.find('\n'));
  }

  // The screen shot until the box drawings of `screen` stand in it as on
  // /P's `page`, and where; nothing when they did not within 20 seconds.
  std::optional<Picture> Shows(const Picture& page, const pc::VideoMemory& screen, int& left, int& top) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!window_.empty() && std::chrono::steady_clock::now() < deadline) {
      std::optional<Picture> shot = RunForPpm("import", {"-window", window_, "-depth", "8", "ppm:-"}, display_);
      for (top = 0; shot && top + page.height <= shot->height; ++top) {
        for (left = 0; left + page.width <= shot->width; ++left) {
          if (BoxDrawingsMatch(*shot, left, top, page, screen)) return shot;
        }
      }
      std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
  }
  // What the key does shows on the screen, or in the end of the run.
  void Press(const std::string& key) { Tool("xdotool", {"key", "--window", window_, key}); }
  testing::AssertionResult Ends(int status) { return run_.WaitForExit(status); }

 private:
  support::Ended Tool(const std::string& program, const std::vector<std::string>& args) const {
    return support::RunBinary(
        {.args = args, .env = {{"DISPLAY", display_.c_str()}}, .program = program, .argv0 = program, .limit = 20s});
  }

  std::string display_;
  support::TempDir home_;  // DOSBox's sound libraries write there
  support::BinaryRun run_;
  std::string window_;
};

// The screens that Debian's DOSBox shows of a program run by /D: pages 1
// and 2 (after Down) with the box drawings of /P's pictures dot for dot,
// and the Turkish letters in DOSBox's own code page 857 glyphs, which are
// not those of code page 437 where it has other characters at their
// bytes. Esc ends /D with 0, leaving nothing in TMPDIR.
TEST(Dosbox, ShowsThePagesWithTheBoxDrawingsOfThePicturesAndTheTurkishLetters) {
  for (const char* tool : {"dosbox", "Xvfb", "xdotool", "import", "convert"}) {
    if (!Installed(tool)) GTEST_SKIP() << tool << " is not installed (Debian: dosbox, xvfb, xdotool, imagemagick)";
  }
  std::string text =
      "╔══════════════════════════════════════╗\n"
      "║ ÇALIŞKAN ÖĞRENCİLER: çalışkan öğrenci ║\n"
      "║ ░░▒▒▓▓██ ▀▀▄▄ ŞşİıĞğ Üü Öö Çç         ║\n"
      "╚══════════════════════════════════════╝\n";
  for (int line = 5; line <= 23; ++line) text += "\n";
  text +=
      "┌──┬──┐  ağaç altında gölge\n"
      "│  ├──┤  IŞIK ŞİİR DÜĞÜN\n"
      "└──┴──┘\n";
  // A name with blanks, ";" and quotes becomes A_B_C_X_.COM on drive C:.
  Folders folders(text, "a b;c\"x.com");
  const std::string program = support::ReadFile(folders.program);
  ASSERT_EQ(program.size(), comout::kComImageSize);
  comout::ComImage image{};
  std::copy(program.begin(), program.end(), image.begin());

  Display display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  std::vector<Picture> pages;
  for (const char* page : {"1", "2"}) {
    const std::string png = (folders.work / (std::string("page") + page + ".png")).string();
    ASSERT_EQ(support::RunBinary({.args = {"/P", folders.program, png, "--page", page}}).status, 0);
    const std::optional<Picture> picture = RunForPpm("convert", {png, "-depth", "8", "ppm:-"}, display.name());
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 640);
    ASSERT_EQ(picture->height, 400);
    pages.push_back(*picture);
  }

  const fs::path fixture = fs::path(DORVEKAP_TEST_DATA) / "dosbox_cp857_glyphs.txt";
  const std::map<std::uint8_t, std::vector<std::string>> glyphs = ReadGlyphs(fixture);
  std::map<std::uint8_t, std::vector<std::string>> seen;  // the Turkish letters as DOSBox drew them
  {
    DosboxWindow dosbox(display, folders, {"/D", folders.program.filename()});
    for (int page = 1; page <= 2; ++page) {
      SCOPED_TRACE("page " + std::to_string(page));
      const pc::VideoMemory screen = preview::PageScreen(image, page);
      int left = 0, top = 0;
      const std::optional<Picture> shot = dosbox.Shows(pages[page - 1], screen, left, top);
      ASSERT_TRUE(shot) << "no DOSBox screen showed the page's box drawings as /P draws them";
      for (int row = 0; row < pc::kScreenRows; ++row) {
        for (int col = 0; col < pc::kScreenCols; ++col) {
          const pc::Cell cell = screen.at(row, col);
          if (std::none_of(std::begin(kTurkish), std::end(kTurkish), [&](const auto& t) { return t.byte == cell.ch; })) {
            continue;
          }
          const std::vector<std::string> dots = Dots(*shot, left, top, row, col, cell);
          seen[cell.ch] = dots;
          const auto glyph = glyphs.find(cell.ch);
          EXPECT_TRUE(glyph != glyphs.end() && glyph->second == dots)
              << "row " << row + 1 << ", column " << col + 1 << ": byte " << int{cell.ch} << " drawn as\n"
              << ::testing::PrintToString(dots);
        }
      }
      dosbox.Press(page == 1 ? "Down" : "Escape");
    }
    EXPECT_TRUE(dosbox.Ends(0));
  }
  EXPECT_EQ(support::NamesIn(folders.tmp.path()), std::set<std::string>{}) << "nothing is left in TMPDIR";
  if (std::getenv("DORVEKAP_UPDATE_GOLDEN") != nullptr) {
    std::ofstream out(fixture.string() + ".new");
    for (const auto& t : kTurkish) {
      out << std::hex << std::uppercase << int{t.byte} << " " << t.letter << "\n";
      for (const std::string& dots : seen[t.byte]) out << dots << "\n";
      out << "\n";
    }
    ADD_FAILURE() << "written: " << fixture << ".new";
  }
  for (const auto& t : kTurkish) EXPECT_TRUE(seen.contains(t.byte)) << t.letter << " is on the pages";

  // The same DOSBox without keyb tr 857: its code page 437 font draws other
  // characters at the bytes of the letters 437 lacks. The program runs as
  // DIR.COM there, a name that DOSBox would take for its command DIR.
  support::TempDir bare;
  Script(bare / "dosbox", "sed -i '/^keyb /d' dosbox.conf\nexec dosbox \"$@\"\n");
  fs::copy_file(folders.program, folders.work / "dir.com");
  DosboxWindow dosbox(display, folders, {"/D", "dir.com", "--dosbox", bare / "dosbox"});
  const pc::VideoMemory screen = preview::PageScreen(image, 1);
  int left = 0, top = 0;
  const std::optional<Picture> shot = dosbox.Shows(pages[0], screen, left, top);
  ASSERT_TRUE(shot);
  for (const auto& t : kTurkish) {
    if (t.in437) continue;
    for (int row = 0; row < pc::kScreenRows; ++row) {
      for (int col = 0; col < pc::kScreenCols; ++col) {
        const pc::Cell cell = screen.at(row, col);
        if (cell.ch != t.byte) continue;
        EXPECT_NE(Dots(*shot, left, top, row, col, cell), seen[t.byte]) << t.letter;
      }
    }
  }
  dosbox.Press("Escape");
  EXPECT_TRUE(dosbox.Ends(0));
  EXPECT_EQ(support::NamesIn(folders.tmp.path()), std::set<std::string>{});
}

}  // namespace
}  // namespace e2e
