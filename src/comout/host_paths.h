// Names and files of the commands that take paths as the shell passed them
// (/U, /X): the DOS rule for names on the last component of a path, the
// output beside the input, and a file that is written whole or not at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dos.h"
#include "shell/outcome.h"

namespace comout {

// The output path of a command that reads `input` and writes `given` (with
// `extension` added when its last component has no dot), or else beside the
// input: its directory and its last component up to the first dot, then
// `extension`. A name fits when its last component has 1 to 8 characters
// (of `charset`) before its first dot; the refusal is inputName when the
// input's does not, outputName when the output's does not or when the
// output is the input itself.
struct PathRefusals {
  std::string_view inputName;
  std::string_view outputName;
};
std::optional<shell::Message> OutputPath(platform::Dos& dos, std::string_view input, std::string_view given,
                                         std::string_view extension, const std::string& charset,
                                         const PathRefusals& refusals, std::string& output);

// Writes bytes as the file at path. The old file there is replaced only once
// every byte is written; otherwise it stays as it was and the failure is
// given, with its code in hexadecimal.
std::optional<shell::Message> WritePathFile(platform::Dos& dos, const std::string& path, std::string_view bytes);

}  // namespace comout
