/*
 * Turns a generated program into the editor's document, with its lines trimmed and its path split
 * into the directory and name used for saving.
 */
#include "app/open_program.h"

#include "comout/program_file.h"
#include "editor/title_screen.h"
#include "platform/dos_names.h"
#include "platform/host_text.h"

namespace app {

shell::Result<OpenedProgram> OpenProgram(platform::Dos& dos, const std::string& path) {
  shell::Result<comout::ComImage> program = comout::ReadProgram(dos, path);
  if (!program.ok()) return program.failure();
  OpenedProgram opened;
  for (int p = 1; p <= comout::kPageCount; ++p) {
    for (int i = 1; i <= comout::kLinesPerPage; ++i) {
      std::string_view line = comout::ProgramLine(program.value(), p, i);
      // On a line of spaces alone the search gives npos, and npos + 1 wraps to 0, leaving it
      // empty.
      line = line.substr(0, line.find_last_not_of(' ') + 1);
      opened.pages.Page(p).Line(i) = line;
    }
  }
  // The editor writes it back by DOS name, in CP857.
  const std::size_t file = platform::LastComponentStart(path, platform::kHostSeparators);
  opened.directory = platform::LocaleToCp857(std::string_view(path).substr(0, file));
  const std::string base = platform::LocaleToCp857(platform::BaseName(path, platform::kHostSeparators));
  // A name that fails either test stays empty, but the program still opens.
  if (editor::NameAccepted(base) && base.size() <= platform::kDosBaseLength) opened.name = base;
  return opened;
}

}  // namespace app
