// Builds the real machine and its host on this process's terminal, runs the
// program and gives the terminal back.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/run_program.h"
#include "host/host_dos.h"
#include "host/user_locale.h"
#include "shell/diagnostic.h"
#include "terminal/terminal.h"
#include "terminal/terminal_host.h"
#include "terminal/terminal_pc.h"

int main(int argc, char** argv) {
  // Only the charset of the locale counts at start, for names, arguments and
  // text; the language is loaded with the first message.
  host::TakeLocaleCharset();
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
  host::HostDos files(std::move(currentDir));
  terminal::Terminal terminal;
  terminal::TerminalPc pc(terminal, host::CommandTailFromArguments(argc, argv), files);
  terminal::TerminalHost host(terminal, pc.video, files, {argv + 1, argv + argc});
  return app::ExitStatus(app::RunProgram(pc, host));
}
