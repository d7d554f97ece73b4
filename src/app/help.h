// The texts of -h, --help and --version.
#pragma once

#include <string>
#include <string_view>

namespace app {

// Every command, those of the DOS program and the Linux ones, with their
// options, as the table of modes lists them, and the exit statuses: in the
// user's language and the locale's charset, no line wider than 80 columns.
std::string HelpText();

// The program's name and version.
std::string_view VersionText();

}  // namespace app
