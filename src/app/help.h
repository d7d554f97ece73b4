// The texts of -h, --help and --version.
#pragma once

#include <string>
#include <string_view>

namespace app {

// Every command, those of the DOS program and the Linux ones, as the table
// of modes lists them, and the exit statuses, in CP857.
std::string HelpText();

// The program's name and version.
std::string_view VersionText();

}  // namespace app
