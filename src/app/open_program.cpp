/*
 * Turns a generated program into editable pages, with a directory and a name in CP857 for writing
 * it back. The program is read whole first, so a failed read is passed on before a page is filled.
 */
#include "app/open_program.h"

#include "comout/program_file.h"
#include "editor/title_screen.h"
#include "host/host_text.h"
#include "pc/dos_names.h"

namespace app {

shell::Result<OpenedProgram> OpenProgram(host::Files& dos, const std::string& path) {
  shell::Result<comout::ComImage> program = comout::ReadProgram(dos, path);
  if (!program.ok()) return program.failure();
  OpenedProgram opened;
  for (int p = 1; p <= comout::kPageCount; ++p) {
    for (int i = 1; i <= comout::kLinesPerPage; ++i) {
      std::string_view line = comout::ProgramLine(program.value(), p, i);
      // For a blank or empty line the search gives npos, and npos + 1 is 0, so nothing is kept.
      line = line.substr(0, line.find_last_not_of(' ') + 1);
      opened.pages.Page(p).Line(i) = line;
    }
  }
  // The editor writes it back by DOS name, in CP857.
  const std::size_t file = pc::LastComponentStart(path, pc::kHostSeparators);
  opened.directory = host::LocaleToCp857(std::string_view(path).substr(0, file));
  const std::string base = host::LocaleToCp857(pc::BaseName(path, pc::kHostSeparators));
  // The length is checked after conversion, so it counts CP857 bytes.
  if (editor::NameAccepted(base) && base.size() <= pc::kDosBaseLength) opened.name = base;
  return opened;
}

}  // namespace app
