// Builds the real machine on this process's terminal, runs the program and
// gives the terminal back.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/run_program.h"
#include "platform/cp857.h"
#include "platform/host_text.h"
#include "platform/terminal_pc.h"
#include "platform/user_locale.h"

int main(int argc, char** argv) {
  // Only the charset of the locale counts, for names, arguments and text.
  platform::TakeLocaleCharset();
  std::error_code error;
  std::filesystem::path currentDir = std::filesystem::current_path(error);
  if (error) {
    // Started in a directory that no longer exists: every file name would
    // lead nowhere.
    constexpr std::string_view kNoDirectory = "Çalışma dizini bulunamıyor (silinmiş olabilir)."_cp;
    std::fprintf(stderr, "%s\n", platform::Cp857ToOutput(kNoDirectory).c_str());
    return 1;
  }
  platform::TerminalPc pc(platform::CommandTailFromArguments(argc, argv), std::move(currentDir));
  if (!pc.StartFailure().empty()) {
    pc.WriteError(pc.StartFailure() + "\n");
    return 1;
  }
  pc.arguments.assign(argv + 1, argv + argc);
  return app::ExitStatus(app::RunProgram(pc));
}
