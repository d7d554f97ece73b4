// Runs the real binary on an 80 x 25 pseudo-terminal and reports what it
// costs: bytes sent for the title slide, bytes per character typed in the
// editor, the CPU time used while the prompt and the editor wait ten seconds
// each for a key, and the bytes of each /G page turn against a greedy
// encoder of the same frames (programs of the README's example text, a dense
// and a sparse text). The pty passes the bytes as the program writes them:
// its line discipline adds no CR to a line feed.
//
//   terminal_bytes path/to/dorvekap
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/host_text.h"
#include "preview/preview.h"
#include "sample_texts.h"
#include "support/files.h"
#include "support/scripted_host.h"
#include "support/scripted_pc.h"
#include "terminal/terminal_render.h"

namespace {

using pc::Cell;
using pc::VideoMemory;

// Reads from the pty until it has been quiet for quietMs; returns the bytes.
std::size_t DrainUntilQuiet(int master, int quietMs) {
  std::size_t total = 0;
  char buf[8192];
  pollfd p{master, POLLIN, 0};
  while (::poll(&p, 1, quietMs) > 0) {
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) break;
    total += static_cast<std::size_t>(n);
  }
  return total;
}

// Types the keys one byte after another, as a user does.
void Send(int master, const std::string& keys) {
  for (const char c : keys) {
    if (::write(master, &c, 1) != 1) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Sends one key's whole sequence at once, as a terminal does.
void SendKey(int master, const std::string& key) {
  if (::write(master, key.data(), key.size()) != static_cast<ssize_t>(key.size())) std::perror("write");
}

// CPU time a process has used, in nanoseconds.
long long CpuNanoseconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  long long ns = 0;
  in >> ns;
  return ns;
}

// How much CPU the program uses while it waits for a key.
struct Idle {
  double seconds = 0;
  double cpuSeconds = 0;
};

Idle WaitIdle(int master, pid_t child) {
  const long long cpuBefore = CpuNanoseconds(child);
  const auto t0 = std::chrono::steady_clock::now();
  DrainUntilQuiet(master, 10000);
  Idle idle;
  idle.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  idle.cpuSeconds = static_cast<double>(CpuNanoseconds(child) - cpuBefore) / 1e9;
  return idle;
}

// The binary with the arguments, in dir, on a new 80 x 25 pty whose master
// end is *master.
pid_t Start(const std::string& binary, const std::string& dir, const std::vector<std::string>& args, int* master) {
  winsize ws{25, 80, 0, 0};
  const pid_t child = ::forkpty(master, nullptr, nullptr, &ws);
  if (child == 0) {
    termios modes{};
    if (::chdir(dir.c_str()) != 0 || ::tcgetattr(STDIN_FILENO, &modes) != 0) ::_exit(127);
    modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    ::setenv("TERM", "xterm-256color", 1);
    ::unsetenv("COLORTERM");
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  return child;
}

// Waits for the program to end by itself; one that is still there a second
// later is stopped. Its failure, or nullptr.
const char* Finish(pid_t child) {
  int status = 0;
  pid_t ended = 0;
  for (int i = 0; i < 100 && (ended = ::waitpid(child, &status, WNOHANG)) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (ended == 0) {
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    return "it was still running at the end";
  }
  return !WIFEXITED(status) || WEXITSTATUS(status) != 0 ? "it did not end with status 0" : nullptr;
}

// The peer of a page turn: a greedy encoder of the same frames into the
// same sequences. For each changed cell in order it sends the shortest of
// every way there it knows: each move (CUP; nothing, CUU, CUD or VPA, then
// nothing, CR, CR and CUF, CHA, CUF, CUB or backspaces; CR and any number of
// line feeds, then the same), and each such move to any cell before it on
// its row followed by those cells printed again, their colours counted. Like
// the presenter it takes no column for known after the last one, and sends a
// line feed only where the cursor lands in the first column. Cursor shape and
// visibility are left out: /G hides the cursor throughout.
class GreedyEncoder {
 public:
  explicit GreedyEncoder(terminal::ColorMode mode) : mode_(mode) {}

  // The bytes that bring the terminal from the last frame to this one; the
  // first frame draws every cell.
  std::size_t Frame(const VideoMemory& video) {
    std::size_t bytes = 0;
    for (int r = 0; r < pc::kScreenRows; ++r) {
      for (int c = 0; c < pc::kScreenCols; ++c) {
        const Cell& cell = video.at(r, c);
        if (shown_ && shown_->at(r, c) == cell) continue;
        bytes += Reach(video, r, c, cell.attr) + terminal::GlyphUtf8(cell.ch).size();
        col_ = c + 1 < pc::kScreenCols ? c + 1 : kUnknown;
      }
    }
    bytes += Reach(video, std::clamp(video.cursor.row, 0, pc::kScreenRows - 1),
                   std::clamp(video.cursor.col, 0, pc::kScreenCols - 1), kUnknown);
    shown_ = video;
    return bytes;
  }

 private:
  static constexpr int kUnknown = -1;

  // ESC [ n final, n left out where it is 1.
  static std::string Csi(int n, char final) {
    return "\x1b[" + (n == 1 ? std::string() : std::to_string(n)) + final;
  }

  // Every move from the cursor to (row, col).
  std::vector<std::string> Moves(int row, int col) const {
    std::vector<std::string> moves;
    if (row_ == row && col_ == col) moves.emplace_back();
    moves.push_back("\x1b[" + (row > 0 || col > 0 ? std::to_string(row + 1) : "") +
                    (col > 0 ? ";" + std::to_string(col + 1) : "") + "H");
    if (row_ == kUnknown) return moves;
    // Onto the row, in the column the cursor is in or in the first one.
    std::vector<std::pair<std::string, int>> landings;
    const int down = row - row_;
    if (down == 0) {
      landings.emplace_back("", col_);
    } else {
      landings.emplace_back(Csi(std::abs(down), down > 0 ? 'B' : 'A'), col_);
      landings.emplace_back(Csi(row + 1, 'd'), col_);
    }
    if (down >= 0) landings.emplace_back((col_ == 0 ? "" : "\r") + std::string(static_cast<std::size_t>(down), '\n'), 0);
    for (const auto& [onto, at] : landings) {
      if (at == col) moves.push_back(onto);
      moves.push_back(onto + "\r" + (col > 0 ? Csi(col, 'C') : ""));
      moves.push_back(onto + Csi(col + 1, 'G'));
      if (at != kUnknown && at != col) {
        moves.push_back(onto + Csi(std::abs(col - at), col > at ? 'C' : 'D'));
        if (col < at) moves.push_back(onto + std::string(static_cast<std::size_t>(at - col), '\b'));
      }
    }
    return moves;
  }

  // The SGR from the attribute `from` to attr, the shortest the terminal
  // takes.
  std::string Sgr(int from, int attr) const {
    std::string sgr;
    terminal::AppendAttribute(sgr, from, static_cast<std::uint8_t>(attr), mode_);
    return sgr;
  }

  // Sends the cheapest way to (row, col) and the SGR of attr there (none for
  // kUnknown); the cells before it on its row show what video has.
  std::size_t Reach(const VideoMemory& video, int row, int col, int attr) {
    std::size_t best = SIZE_MAX;
    int bestAttr = attr_;
    const auto consider = [&](const std::string& way, int wayAttr) {
      const std::size_t cost = way.size() + (attr == kUnknown || attr == wayAttr ? 0 : Sgr(wayAttr, attr).size());
      if (cost < best) {
        best = cost;
        bestAttr = attr == kUnknown ? wayAttr : attr;
      }
    };
    for (const std::string& move : Moves(row, col)) consider(move, attr_);
    for (int from = col - 1; from >= 0 && static_cast<std::size_t>(col - from) < best; --from) {
      std::string cells;
      int current = attr_;
      for (int c = from; c < col; ++c) {
        const Cell& cell = video.at(row, c);
        if (cell.attr != current) cells += Sgr(current, cell.attr);
        current = cell.attr;
        cells += terminal::GlyphUtf8(cell.ch);
      }
      for (const std::string& move : Moves(row, from)) consider(move + cells, current);
    }
    row_ = row;
    col_ = col;
    attr_ = bestAttr;
    return best;
  }

  terminal::ColorMode mode_;
  std::optional<VideoMemory> shown_;
  int row_ = kUnknown;
  int col_ = kUnknown;
  int attr_ = kUnknown;
};

// The page /G shows in a frame: its label's digit, 0 for none (the blank
// screen after Esc).
int PageOf(const VideoMemory& video) {
  const int digit = video.at(0, 0).ch - '0';
  return digit >= 1 && digit <= 4 ? digit : 0;
}

// What the greedy encoder sends for each of the four turns (pages 1 to 2,
// 2 to 3, 3 to 4, 4 to 1) of the program: every frame the preview presents
// on the scripted machine. On page 4 the ring turns while no key comes, so
// its eight steps (each an empty poll here) go before the next key, as they
// do on the terminal within the time the bench waits.
std::vector<std::size_t> GreedyTurns(const std::string& dir, const std::string& program) {
  support::ScriptedPc pc(dir);
  constexpr int kRingSteps = 8;
  for (int turn = 0; turn < 4; ++turn) {
    if (turn == 3) {
      for (int step = 0; step < kRingSteps; ++step) pc.Press("");
    }
    pc.Press(pc::ExtendedKey(pc::scan::kDown));
  }
  pc.Press("\x1b");
  GreedyEncoder encoder(terminal::ColorMode::kPalette);
  std::vector<std::size_t> turns;
  int page = 1;
  pc.onPresent = [&](const support::ScriptedPc& m) {
    const std::size_t bytes = encoder.Frame(m.video);
    const int now = PageOf(m.video);
    if (now == 0) return;
    if (now != page) turns.push_back(0);
    page = now;
    if (!turns.empty()) turns.back() += bytes;
  };
  support::ScriptedHost host(pc);
  preview::PreviewProgram(pc, host, program);
  return turns;
}

struct Text {
  const char* name;
  std::string utf8;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s path/to/dorvekap\n", argv[0]);
    return 2;
  }
  char binaryPath[PATH_MAX];
  if (::realpath(argv[1], binaryPath) == nullptr) {
    std::perror(argv[1]);
    return 2;
  }
  const std::string binary = binaryPath;
  const support::TempDir temp;
  const std::string dir = temp.path().string();
  const char* fault = nullptr;

  int master = -1;
  pid_t child = Start(binary, dir, {}, &master);
  const std::size_t slide = DrainUntilQuiet(master, 1000);
  const Idle atPrompt = WaitIdle(master, child);
  Send(master, "BENCH\r");
  DrainUntilQuiet(master, 500);
  const Idle inEditor = WaitIdle(master, child);
  const std::string typing = "Bir satir metin, kirk karakter uzunlugu.";
  std::size_t typed = 0;
  for (const char c : typing) {
    Send(master, std::string(1, c));
    typed += DrainUntilQuiet(master, 100);
  }
  Send(master, "\x1b");
  DrainUntilQuiet(master, 300);
  Send(master, "\r");  // " EVET " leaves for DOS
  DrainUntilQuiet(master, 500);
  if (const char* failed = Finish(child)) fault = failed;
  ::close(master);
  if (slide == 0) fault = "it drew nothing";

  std::printf("title screen and slide: %zu bytes\n", slide);
  std::printf("editor: %.1f bytes per typed character (%zu characters)\n",
              static_cast<double>(typed) / typing.size(), typing.size());
  for (const auto& [where, idle] : {std::pair{"prompt", atPrompt}, {"editor", inEditor}}) {
    std::printf("%s waiting %.1f s: %.6f s CPU (%.4f%% of a core)\n", where, idle.seconds, idle.cpuSeconds,
                100.0 * idle.cpuSeconds / idle.seconds);
  }

  const auto joined = [](const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += host::Cp857TextToUtf8(line) + "\n";
    return text;
  };
  const Text texts[] = {{"example", support::ReadFile(DORVEKAP_EXAMPLE_TEXT)},
                        {"dense", joined(bench::DenseLines())},
                        {"sparse", joined(bench::SparseLines())}};
  std::printf("/G page turn          bytes   greedy   ratio\n");
  double worst = 0;
  for (const Text& text : texts) {
    const std::string name = text.name;
    if (text.utf8.empty() || !support::WriteFile(temp / (name + ".txt"), text.utf8) ||
        std::system(("cd '" + dir + "' && '" + binary + "' /U " + name + ".txt > /dev/null").c_str()) != 0) {
      fault = "/U of a text failed";
      break;
    }
    const std::vector<std::size_t> greedy = GreedyTurns(dir, name + ".com");
    child = Start(binary, dir, {"/G", name + ".com"}, &master);
    DrainUntilQuiet(master, 1000);
    for (std::size_t turn = 0; turn < 4; ++turn) {
      SendKey(master, "\x1b[B");
      const std::size_t sent = DrainUntilQuiet(master, 300);
      if (turn >= greedy.size() || greedy[turn] == 0) {
        fault = "the preview showed no turn";
        break;
      }
      const double ratio = static_cast<double>(sent) / static_cast<double>(greedy[turn]);
      worst = std::max(worst, ratio);
      std::printf("%-8s %zu to %zu %11zu %8zu   %.3f\n", text.name, turn + 1, (turn + 1) % 4 + 1, sent, greedy[turn],
                  ratio);
    }
    SendKey(master, "\x1b");
    DrainUntilQuiet(master, 300);
    if (const char* failed = Finish(child)) fault = failed;
    ::close(master);
  }
  std::printf("/G page turns against the greedy encoder, worst: %.3f (bound 1.02)\n", worst);
  if (fault != nullptr) std::fprintf(stderr, "%s: %s\n", argv[1], fault);
  return fault == nullptr ? 0 : 1;
}
