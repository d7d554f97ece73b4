#include "app/help.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "app/modes.h"
#include "app/run_program.h"
#include "host/host_text.h"
#include "host/language.h"

namespace app {

namespace {

using host::DisplayWidth;
using host::Translate;
using shell::N_;

constexpr std::size_t kWidth = 80;
// The descriptions start after the widest command, but no further than this,
// so that they keep room; a wider command puts its description below it.
constexpr std::size_t kMostDescriptionColumn = 34;

constexpr const char* kHead[] = {
    N_("Usage: dorvekap [COMMAND] [FILE ...]"),
    N_("Makes self-displaying DOS .COM programs of 8518 bytes from four text screens."),
};

// The first note, which names the Linux commands of the table.
constexpr const char* kPathsNote =
    // TRANSLATORS: the Linux commands: all but the last ("/U, /X, /G, /D, /P"),
    // then the last ("/H").
    N_("%s and %s take paths as the shell passes them, of any length. An output name given with a dot is taken as "
       "it is; one without a dot gets the command's extension, in capitals after a name in capitals, else in small "
       "letters; without one, the output goes beside the input under its name up to its first dot. A program's "
       "name made so keeps DOS's rule: at most 8 characters before the dot.");
constexpr const char* kNotes[] = {
    N_("The name - stands for standard input as the text of /U, which then needs the program's name, and for "
       "standard output as the output of /U, /X, /P or /H, which then gets the data alone."),
    N_("Options stand anywhere after the command, as --page 2 or --page=2, and may be shortened to a prefix that "
       "names one alone (--pa 2); -- ends the options. A success is one line naming the file written; a failure "
       "is one line on standard error."),
};

constexpr const char* kExitStatus = N_("Exit status:");
// After the statuses.
constexpr const char* kRanStatus = N_("/D ends with DOSBox's exit status, 0 after Esc.");

// Appends `text` in lines of at most kWidth columns, broken between words:
// the first after `first` (padded to `indent` columns), the others indented
// by `indent`. A `first` as wide as `indent` or wider gets a line of its
// own, and no padding when no text follows.
void AppendWrapped(std::string& out, std::string first, std::string_view text, std::size_t indent) {
  std::string line = std::move(first);
  std::size_t width = DisplayWidth(line);
  if (!line.empty() && width + 1 > indent && !text.empty()) {
    // The start is too wide to share its line with the text.
    out += line + "\n";
    line.clear();
    width = 0;
  }
  line.append(indent - std::min(width, indent), ' ');
  width = std::max(width, indent);
  bool empty = true;  // nothing of the text on this line yet
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    const std::size_t wordWidth = DisplayWidth(word);
    if (!empty && width + 1 + wordWidth > kWidth) {
      out += line + "\n";
      line.assign(indent, ' ');
      width = indent;
      empty = true;
    }
    if (!empty) {
      line += ' ';
      ++width;
    }
    line += word;
    width += wordWidth;
    empty = false;
  }
  out += line + "\n";
}

std::string CommandOf(const Mode& mode) { return std::string("  dorvekap ") + Translate(mode.synopsis); }

std::string OptionOf(const shell::Option& option) {
  std::string text = std::string("      ") + option.name;
  if (*option.value != '\0') text += std::string(" ") + Translate(option.value);
  return text;
}

// What the option does, and its default where the row leaves that to
// --help.
std::string OptionHelp(const shell::Option& option) {
  std::string help = Translate(option.help);
  if (option.tellsDefault) {
    // TRANSLATORS: after what an option does: its value when none is given.
    help += " " + shell::Filled(Translate(N_("(%s unless told)")), {shell::Argument::Text(option.byDefault)});
  }
  return help;
}

std::string PathsNote() {
  std::vector<std::string_view> commands;
  for (const Mode& mode : Modes()) {
    if (mode.kind == Mode::Kind::kLinuxCommand) commands.push_back(mode.switches[0]);
  }
  std::string others;
  for (const std::string_view command : std::span(commands).first(commands.size() - 1)) {
    others += (others.empty() ? "" : ", ") + std::string(command);
  }
  return shell::Filled(Translate(kPathsNote), {shell::Argument::Text(others), shell::Argument::Text(commands.back())});
}

}  // namespace

std::string HelpText() {
  std::size_t widest = 0;
  for (const Mode& mode : Modes()) {
    widest = std::max(widest, DisplayWidth(CommandOf(mode)));
    for (const shell::Option& option : mode.options) widest = std::max(widest, DisplayWidth(OptionOf(option)));
  }
  const std::size_t column = std::min(widest + 2, kMostDescriptionColumn);
  std::string text;
  for (const char* line : kHead) AppendWrapped(text, {}, Translate(line), 0);
  text += '\n';
  for (const Mode& mode : Modes()) {
    AppendWrapped(text, CommandOf(mode), Translate(mode.description), column);
    for (const shell::Option& option : mode.options) AppendWrapped(text, OptionOf(option), OptionHelp(option), column);
  }
  text += '\n';
  AppendWrapped(text, {}, PathsNote(), 0);
  for (const char* note : kNotes) {
    text += '\n';
    AppendWrapped(text, {}, Translate(note), 0);
  }
  text += '\n';
  text += Translate(kExitStatus);
  text += '\n';
  int status = 0;
  for (const ExitStatusMeaning& meaning : ExitStatuses()) {
    AppendWrapped(text, "  " + std::to_string(status++), Translate(meaning.meaning), 5);
  }
  AppendWrapped(text, {}, Translate(kRanStatus), 0);
  return text;
}

std::string_view VersionText() { return "dorvekap " DORVEKAP_VERSION "\n"; }

}  // namespace app
