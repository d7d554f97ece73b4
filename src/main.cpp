// Builds the real machine and its host on this process's terminal, runs the
// program and gives the terminal back.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/run_program.h"
#include "platform/terminal.h"
#include "platform/terminal_host.h"
#include "platform/terminal_pc.h"
#include "platform/user_locale.h"
#include "shell/diagnostic.h"

int main(int argc, char** argv) {
  // Only the charset of the locale counts at start, for names, arguments and
  // text; the language is loaded with the first message.
  platform::TakeLocaleCharset();
  std::error_code error;
  std::filesystem::path currentDir = std::filesystem::current_path(error);
  if (error) {
    // Started in a directory that no longer exists: every file name would
    // lead nowhere.
    const shell::Diagnostic gone{.text = shell::N_("the working directory is gone (deleted?)"),
                                 .systemError = error.value()};
    std::fputs((shell::DiagnosticLine(gone) + "\n").c_str(), stderr);
    return 1;
  }
  platform::Terminal terminal;
  platform::TerminalPc pc(terminal, platform::CommandTailFromArguments(argc, argv), std::move(currentDir));
  platform::TerminalHost host(terminal, pc.video, {argv + 1, argv + argc});
  return app::ExitStatus(app::RunProgram(pc, host));
}
