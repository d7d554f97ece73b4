#include "host/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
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

// Writes a new file of the folder; 0 or errno.
int PutFile(const std::string& folder, const FolderFile& file) {
  const int fd = ::open((folder + "/" + file.name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  const int error = WriteAll(fd, file.bytes) ? 0 : errno;
  if (::close(fd) != 0 && error == 0) return errno;
  return error;
}

void RemoveFolder(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  ForgetTemporaryFolder();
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

// Starts the program in the folder, with the ending signals held back
// until the handler knows it, and the caller's signal mask in the program.
// The path of a program given with a "/" is made absolute first: it is
// looked up after the change of directory.
int Start(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& settings,
          const std::string& folder, pid_t& pid) {
  std::error_code error;
  std::vector<std::string> argv = {
      program.find('/') == std::string::npos ? program : std::filesystem::absolute(program, error).string()};
  argv.insert(argv.end(), args.begin(), args.end());
  const std::vector<std::string> environment = Environment(settings);

  const EndingSignalsHeld held;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  posix_spawnattr_setsigmask(&attributes, &held.Before());
  const int failed = ::posix_spawnp(&pid, argv[0].c_str(), &actions, &attributes, Pointers(argv).data(),
                                    Pointers(environment).data());
  if (failed == 0) SetChildProcess(pid);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return failed;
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

}  // namespace

ProcessRun RunInPrivateFolder(const std::string& program, const std::vector<std::string>& args,
                              const std::vector<std::string>& settings, const std::vector<FolderFile>& files) {
  ProcessRun run;
  const char* tmpdir = std::getenv("TMPDIR");
  run.folder = std::string(tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp") + "/dorvekap-XXXXXX";
  if (!CreateTemporaryFolder(run.folder)) {
    run.failure = ProcessRun::Failure::kFolder;
    run.error = errno;
    return run;
  }
  for (const FolderFile& file : files) {
    if ((run.error = PutFile(run.folder, file)) != 0) {
      run.failure = ProcessRun::Failure::kFolder;
      RemoveFolder(run.folder);
      return run;
    }
  }
  // A caller that left SIGCHLD ignored would leave no status to wait for.
  ::signal(SIGCHLD, SIG_DFL);
  pid_t pid = -1;
  if ((run.error = Start(program, args, settings, run.folder, pid)) != 0) {
    run.failure = ProcessRun::Failure::kStart;
  } else if ((run.error = Wait(pid, run.status)) != 0) {
    run.failure = ProcessRun::Failure::kWait;
  }
  RemoveFolder(run.folder);
  return run;
}

}  // namespace host
