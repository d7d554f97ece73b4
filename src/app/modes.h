// The table of modes: for each, the first arguments that select it, its
// lines for --help and the function that runs it. Dispatch, --help and the
// dispatch tests all read it, so a new mode is one row and its function.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "comout/page_set.h"
#include "platform/pc.h"
#include "shell/command_line.h"
#include "shell/console.h"
#include "shell/outcome.h"

namespace app {

// What a mode runs with: the machine and its console, the command line both
// as DOS splits it and as the shell passed it, the credit and the document.
struct Invocation {
  platform::Pc& pc;
  shell::Console& console;
  const shell::ArgList& args;             // the first three arguments in upper case
  std::span<const std::string> operands;  // the arguments after the first, as the shell passed them
  std::string_view credit;
  comout::PageSet& pages;
  comout::WorkPage& workPage;
};

struct Mode {
  // Compared with the whole upper-cased first argument ("/C" and "C").
  std::array<std::string_view, 2> switches;
  // Compared with the first argument exactly as the shell passed it ("-h").
  std::array<std::string_view, 2> options;
  // Its entry in --help, CP857: what follows "dorvekap " and what it does,
  // the description's lines separated by "\n".
  std::string_view synopsis;
  std::string_view description;
  shell::Outcome (*run)(const Invocation&);
};

// Every mode in the order --help lists them. The one row with neither
// switches nor options is the interactive mode, which anything else starts.
std::span<const Mode> Modes();

// The mode that the command line selects: an option first, then a switch,
// else the interactive mode. Nothing for an argument beginning with "--"
// that is no option.
const Mode* SelectMode(const shell::ArgList& args, std::span<const std::string> arguments);

}  // namespace app
