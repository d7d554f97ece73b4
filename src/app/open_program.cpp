#include "app/open_program.h"

#include "comout/program_file.h"
#include "editor/title_screen.h"
#include "platform/host_text.h"

namespace app {

OpenedProgram OpenProgram(platform::Dos& dos, const std::string& path) {
  OpenedProgram opened;
  comout::ComImage image{};
  opened.failure = comout::ReadProgram(dos, path, image);
  if (opened.failure) return opened;
  for (int p = 1; p <= comout::kPageCount; ++p) {
    for (int i = 1; i <= comout::kLinesPerPage; ++i) {
      std::string_view line = comout::ProgramLine(image, p, i);
      line = line.substr(0, line.find_last_not_of(' ') + 1);
      opened.pages.Page(p).Line(i) = line;
    }
  }
  const std::size_t slash = path.rfind('/');
  opened.directory = platform::LocaleToCp857(path.substr(0, slash == std::string::npos ? 0 : slash + 1));
  const std::string file = platform::LocaleToCp857(path.substr(slash == std::string::npos ? 0 : slash + 1));
  const std::string base = file.substr(0, file.find('.'));
  if (editor::NameAccepted(base) && base.size() <= 8) opened.name = base;
  return opened;
}

}  // namespace app
