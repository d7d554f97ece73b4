// The texts of -h, --help and --version, and the line for an option the
// program does not know.
#pragma once

#include <string>
#include <string_view>

namespace app {

// Every command, those of the DOS program and the Linux ones, as the table
// of modes lists them, and the exit statuses, in CP857.
std::string HelpText();

// The program's name and version.
std::string_view VersionText();

// The usage error for an option beginning with "--" that the program does
// not know; option is as the shell passed it.
std::string UnknownOption(std::string_view option);

}  // namespace app
