// Times a command against its peer as whole processes, in pairs: after
// warm-up runs of both, each pair runs the two back to back, the order
// swapped from one pair to the next, so that a machine that grows busier or
// quieter meets both alike. Prints the median of the pairs' time ratios
// (command / peer), its quartiles and the median time of each.
//
//   paired_runs PAIRS WARMUP COMMAND ARG... -- PEER ARG...
//
// Both run in the current directory without a shell, standard input, output
// and error on /dev/null; a run that does not end with status 0 ends the
// benchmark with status 1.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Command {
  std::vector<char*> argv;  // ends with nullptr
  std::string text;
};

// The wall time of one run in milliseconds, or a negative number when it
// could not start or failed.
double RunOnce(const Command& command, const posix_spawn_file_actions_t& quiet) {
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, command.argv[0], &quiet, nullptr, command.argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The value at fraction q of sorted values, between neighbours.
double Quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  const double at = q * static_cast<double>(values.size() - 1);
  const auto below = static_cast<std::size_t>(at);
  const std::size_t above = std::min(below + 1, values.size() - 1);
  return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

int Usage() {
  std::fprintf(stderr, "usage: paired_runs PAIRS WARMUP COMMAND ARG... -- PEER ARG...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) return Usage();
  const int pairs = std::atoi(argv[1]);
  const int warmup = std::atoi(argv[2]);
  Command commands[2];
  int which = 0;
  for (int i = 3; i < argc; ++i) {
    if (std::string(argv[i]) == "--" && which == 0) {
      which = 1;
      continue;
    }
    commands[which].argv.push_back(argv[i]);
    commands[which].text += (commands[which].text.empty() ? "" : " ") + std::string(argv[i]);
  }
  if (pairs < 1 || warmup < 0 || which != 1 || commands[0].argv.empty() || commands[1].argv.empty()) return Usage();
  for (Command& c : commands) c.argv.push_back(nullptr);

  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);

  std::vector<double> times[2];
  std::vector<double> ratios;
  for (int pair = -warmup; pair < pairs; ++pair) {
    double ms[2];
    // Even pairs run the command first, odd ones the peer.
    for (int k = 0; k < 2; ++k) {
      const int c = (k + pair + warmup) % 2;
      ms[c] = RunOnce(commands[c], quiet);
      if (ms[c] < 0) {
        std::fprintf(stderr, "paired_runs: '%s' failed\n", commands[c].text.c_str());
        return 1;
      }
    }
    if (pair < 0) continue;
    times[0].push_back(ms[0]);
    times[1].push_back(ms[1]);
    ratios.push_back(ms[0] / ms[1]);
  }
  posix_spawn_file_actions_destroy(&quiet);
  std::printf("ratio %.3f  quartiles %.3f %.3f  command %.3f ms  peer %.3f ms  pairs %d\n", Quantile(ratios, 0.5),
              Quantile(ratios, 0.25), Quantile(ratios, 0.75), Quantile(times[0], 0.5), Quantile(times[1], 0.5),
              pairs);
  return 0;
}
