#include "host/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "host/fd_io.h"
#include "host/signals.h"

namespace host {

namespace {

// How much of what the program wrote is kept: its last lines, where the
// reason of a failure stands.
constexpr std::size_t kOutputKept = 64 * 1024;

// Writes a new file in the folder; 0 or errno.
int PutFile(int folder, const FolderFile& file) {
  int fd = -1;
  do {
    fd = ::openat(folder, file.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  const int error = WriteAll(fd, file.bytes) ? 0 : errno;
  if (::close(fd) != 0 && error == 0 && errno != EINTR) return errno;
  return error;
}

// The pointers to the strings, and a null pointer after them.
std::vector<char*> Pointers(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// This program's environment with the settings in place of the variables of
// their names.
std::vector<std::string> Environment(const std::vector<std::string>& settings) {
  std::vector<std::string> variables;
  for (char** v = environ; *v != nullptr; ++v) {
    const std::string_view variable(*v);
    const std::string_view name = variable.substr(0, variable.find('=') + 1);
    if (std::none_of(settings.begin(), settings.end(), [&](const std::string& s) { return s.starts_with(name); })) {
      variables.emplace_back(variable);
    }
  }
  variables.insert(variables.end(), settings.begin(), settings.end());
  return variables;
}

// The files the program may be, tried in turn as execvp tries them: a name
// with a "/" is that file, made absolute (the program starts in another
// folder), any other name the file of that name in each folder of PATH.
std::vector<std::string> Candidates(const std::string& program) {
  if (program.find('/') != std::string::npos) {
    std::error_code error;
    return {std::filesystem::absolute(program, error).string()};
  }
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "/bin:/usr/bin";
  std::vector<std::string> candidates;
  for (;;) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    candidates.push_back((folder.empty() ? std::string(".") : std::string(folder)) + "/" + program);
    if (colon == std::string_view::npos) break;
    folders.remove_prefix(colon + 1);
  }
  return candidates;
}

// What the child needs to become the program, all made before it is forked.
struct Launch {
  int folder;            // the working folder
  int output;            // for standard output and error
  int report;            // where an errno that stops the start goes
  pid_t parent;
  const sigset_t* mask;  // the program's signal mask
  int lastSignal;        // SIGRTMAX
  std::vector<char*> candidates, argv, envp;  // each ends with nullptr
};

[[noreturn]] void ReportAndEnd(int report, int error) {
  [[maybe_unused]] const ssize_t n = ::write(report, &error, sizeof error);
  ::_exit(127);
}

// In the forked child, with async-signal-safe calls only: a program that
// ends with this one, even when this one is killed, in the folder with the
// caller's signal mask and default signal actions, then the program.
[[noreturn]] void BecomeProgram(const Launch& l) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // This program may have ended before the call above took effect.
  if (::getppid() != l.parent) ::_exit(127);
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  for (int sig = 1; sig <= l.lastSignal; ++sig) {
    struct sigaction now {};
    if (::sigaction(sig, nullptr, &now) == 0 && now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN) {
      ::sigaction(sig, &byDefault, nullptr);
    }
  }
  if (::dup2(l.output, STDOUT_FILENO) < 0 || ::dup2(l.output, STDERR_FILENO) < 0 || ::fchdir(l.folder) != 0) {
    ReportAndEnd(l.report, errno);
  }
  ::sigprocmask(SIG_SETMASK, l.mask, nullptr);
  int error = ENOENT;
  for (std::size_t i = 0; i + 1 < l.candidates.size(); ++i) {
    ::execve(l.candidates[i], l.argv.data(), l.envp.data());
    if (errno == EACCES) {
      error = EACCES;
    } else if (errno != ENOENT && errno != ENOTDIR) {
      error = errno;
      break;
    }
  }
  ReportAndEnd(l.report, error);
}

// Starts the program in the folder, its output to `output`, with the ending
// signals held back until the handler knows it; 0 or the errno value that
// stopped it.
int Start(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& settings,
          int folder, int output, pid_t& pid) {
  const std::vector<std::string> candidates = Candidates(program);
  std::vector<std::string> argv = {candidates.size() == 1 ? candidates[0] : program};
  argv.insert(argv.end(), args.begin(), args.end());
  const std::vector<std::string> environment = Environment(settings);
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return errno;
  {
    const EndingSignalsHeld held;
    const Launch launch{.folder = folder,
                        .output = output,
                        .report = report[1],
                        .parent = ::getpid(),
                        .mask = &held.Before(),
                        .lastSignal = SIGRTMAX,
                        .candidates = Pointers(candidates),
                        .argv = Pointers(argv),
                        .envp = Pointers(environment)};
    pid = ::fork();
    if (pid == 0) BecomeProgram(launch);
    if (pid > 0) SetChildProcess(pid);
  }
  int error = pid < 0 ? errno : 0;
  ::close(report[1]);
  if (pid > 0) {
    ssize_t n = 0;
    while ((n = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (n == static_cast<ssize_t>(sizeof error)) {
      // It never became the program: reaped here, it has no status to give.
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
      const EndingSignalsHeld held;
      SetChildProcess(-1);
    } else {
      error = 0;
    }
  }
  ::close(report[0]);
  return error;
}

// Waits for the program's end and gives its status; 0 or the errno value of
// a wait that failed. It is reaped only once the handler has forgotten it,
// so that its process ID cannot be another's meanwhile. A program that
// cannot be waited for is killed, so that it does not run on in a folder
// that is about to go.
int Wait(pid_t pid, int& status) {
  siginfo_t info{};
  int error = 0;
  while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0) {
    if (errno != EINTR) {
      error = errno;
      ::kill(pid, SIGKILL);
      break;
    }
  }
  {
    const EndingSignalsHeld held;
    SetChildProcess(-1);
  }
  if (error != 0) return error;
  int ended = 0;
  while (::waitpid(pid, &ended, 0) < 0) {
    if (errno != EINTR) return errno;
  }
  status = WIFSIGNALED(ended) ? 128 + WTERMSIG(ended) : WEXITSTATUS(ended);
  return 0;
}

// The last kOutputKept bytes of the file at fd.
std::string LastBytes(int fd) {
  struct stat st {};
  if (Uninterrupted([&] { return ::fstat(fd, &st); }) != 0) return {};
  const auto size = static_cast<std::size_t>(st.st_size);
  const std::size_t from = size > kOutputKept ? size - kOutputKept : 0;
  std::string bytes(size - from, '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(from + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace

ProcessRun RunInPrivateFolder(const std::string& program, const std::vector<std::string>& args,
                              const std::vector<std::string>& settings, const std::vector<FolderFile>& files) {
  ProcessRun run;
  const char* tmpdir = std::getenv("TMPDIR");
  run.folder = std::string(tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp") + "/dorvekap-XXXXXX";
  const int folder = CreateTemporaryFolder(run.folder);
  if (folder < 0) {
    run.failure = ProcessRun::Failure::kFolder;
    run.error = errno;
    return run;
  }
  for (const FolderFile& file : files) {
    if ((run.error = PutFile(folder, file)) != 0) {
      run.failure = ProcessRun::Failure::kFolder;
      RemoveTemporaryFolder();
      return run;
    }
  }
  // What the program writes is kept in a file of no name.
  const int output = ::memfd_create("output", MFD_CLOEXEC);
  if (output < 0) {
    run.failure = ProcessRun::Failure::kStart;
    run.error = errno;
    RemoveTemporaryFolder();
    return run;
  }
  // A caller that left SIGCHLD ignored would leave no status to wait for.
  ::signal(SIGCHLD, SIG_DFL);
  pid_t pid = -1;
  if ((run.error = Start(program, args, settings, folder, output, pid)) != 0) {
    run.failure = ProcessRun::Failure::kStart;
  } else if ((run.error = Wait(pid, run.status)) != 0) {
    run.failure = ProcessRun::Failure::kWait;
  }
  run.output = LastBytes(output);
  ::close(output);
  RemoveTemporaryFolder();
  return run;
}

}  // namespace host
