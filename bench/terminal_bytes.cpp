// Runs the real binary on an 80 x 25 pseudo-terminal, types a session and
// reports what it costs: bytes sent for the title slide, bytes per character
// typed in the editor, and the CPU time used while the prompt and the editor
// wait ten seconds each for a key.
//
//   terminal_bytes path/to/dorvekap
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

namespace {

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

void Send(int master, const std::string& keys) {
  for (const char c : keys) {
    if (::write(master, &c, 1) != 1) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s path/to/dorvekap\n", argv[0]);
    return 2;
  }
  char binary[PATH_MAX];
  if (::realpath(argv[1], binary) == nullptr) {
    std::perror(argv[1]);
    return 2;
  }
  const std::string dir = "/tmp/dorvekap-bench-" + std::to_string(::getpid());
  std::system(("mkdir -p " + dir).c_str());
  int master = -1;
  winsize ws{25, 80, 0, 0};
  const pid_t child = ::forkpty(&master, nullptr, nullptr, &ws);
  if (child == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    ::setenv("TERM", "xterm-256color", 1);
    ::unsetenv("COLORTERM");
    ::execl(binary, binary, static_cast<char*>(nullptr));
    ::_exit(127);
  }

  const std::size_t slide = DrainUntilQuiet(master, 1000);
  const Idle atPrompt = WaitIdle(master, child);

  Send(master, "BENCH\r");
  DrainUntilQuiet(master, 500);
  const Idle inEditor = WaitIdle(master, child);
  const std::string text = "Bir satir metin, kirk karakter uzunlugu.";
  std::size_t typed = 0;
  for (const char c : text) {
    Send(master, std::string(1, c));
    typed += DrainUntilQuiet(master, 100);
  }
  Send(master, "\x1b");
  DrainUntilQuiet(master, 300);
  Send(master, "\r");  // " EVET " leaves for DOS
  DrainUntilQuiet(master, 500);
  // The program ends by itself; one that is still there a second later is
  // stopped, and the run fails.
  int status = 0;
  pid_t ended = 0;
  for (int i = 0; i < 100 && (ended = ::waitpid(child, &status, WNOHANG)) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (ended == 0) {
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
  }
  std::system(("rm -rf " + dir).c_str());

  std::printf("title screen and slide: %zu bytes\n", slide);
  std::printf("editor: %.1f bytes per typed character (%zu characters)\n",
              static_cast<double>(typed) / text.size(), text.size());
  for (const auto& [where, idle] : {std::pair{"prompt", atPrompt}, {"editor", inEditor}}) {
    std::printf("%s waiting %.1f s: %.6f s CPU (%.4f%% of a core)\n", where, idle.seconds, idle.cpuSeconds,
                100.0 * idle.cpuSeconds / idle.seconds);
  }
  const char* fault = slide == 0                                      ? "it drew nothing"
                      : ended == 0                                     ? "it was still running after Esc, Enter"
                      : !WIFEXITED(status) || WEXITSTATUS(status) != 0 ? "it did not end with status 0"
                                                                       : nullptr;
  if (fault != nullptr) std::fprintf(stderr, "%s: %s\n", argv[1], fault);
  return fault == nullptr ? 0 : 1;
}
