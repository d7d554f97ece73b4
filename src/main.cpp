// Builds the real machine on this process's terminal, runs the program and
// gives the terminal back.
#include <clocale>

#include "platform/terminal_pc.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  platform::TerminalPc pc(platform::CommandTailFromArguments(argc, argv));
  shell::RunProgram(pc);
  return 0;
}
