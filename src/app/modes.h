// The table of modes: for each, the first arguments that select it, its whole
// command (its kind, its options, how many operands it takes), its
// lines for --help and the function that runs it. Dispatch, the reading of a
// command's arguments, --help and the tests all read it, so a new mode is one
// row and its function.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "comout/page_set.h"
#include "host/host.h"
#include "pc/pc.h"
#include "shell/arguments.h"
#include "shell/command_line.h"
#include "shell/console.h"
#include "shell/outcome.h"
#include "shell/result.h"

namespace app {

// What a mode runs with: the machine and its console, the host, the command
// line as DOS splits it and as the mode's row read it, the credit and the
// document.
struct Invocation {
  pc::Pc& pc;
  host::Host& host;
  shell::Console& console;
  const shell::ArgList& args;         // the first three arguments in upper case
  const shell::Arguments& arguments;  // a Linux command's operands and options
  std::string_view credit;
  comout::PageSet& pages;
  comout::WorkPage& workPage;
};

struct Mode {
  // Which kind of command the mode is, and so how its run starts. One of
  // the DOS program's own reads the command line as DOS splits it and may
  // draw its screens, so the terminal is made ready first. A Linux command
  // has its operands and options read by the row (usage errors are lines,
  // status 2) and leaves the terminal alone unless it opens a screen
  // itself, as /G does. An answer (--help, --version) gives its text
  // whatever follows it, as the core utilities do.
  enum class Kind : std::uint8_t { kDosProgram, kLinuxCommand, kAnswer };

  // Compared with the whole upper-cased first argument ("/C" and "C").
  std::array<std::string_view, 2> switches;
  // Compared with the first argument as the shell passed it ("-h"); a long
  // one ("--help") also by a prefix that names it alone.
  std::array<std::string_view, 2> words;
  Kind kind;
  // Its entry in --help, English: what follows "dorvekap " and what it does.
  const char* synopsis;
  const char* description;
  // A Linux command's options, with their defaults and the rules between
  // them, and the fewest and most operands it takes (an option may allow
  // more).
  std::span<const shell::Option> options;
  std::size_t fewest;
  std::size_t most;
  // The extension of the files it reads ("txt"), in any case, which the
  // shell's completion offers; "" where it reads none.
  std::string_view reads;
  shell::Outcome (*run)(const Invocation&);
};

// Every mode in the order --help lists them. The one row with neither
// switches nor words is the interactive mode, which anything else starts.
std::span<const Mode> Modes();

// The mode that the command line selects: a word first, then a switch, else
// the interactive mode; a usage error for a first argument beginning with
// "--" that names no word, or a prefix of more than one.
shell::Result<const Mode*> SelectMode(const shell::ArgList& args, std::span<const std::string> arguments);

}  // namespace app
