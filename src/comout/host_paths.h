// Names and files of the commands that take paths as the shell passed them
// (/U, /X, /P, ...): the output beside the input unless given, the DOS rule
// for a program's name, and a file that is written whole or not at all.
#pragma once

#include <string>
#include <string_view>

#include "host/files.h"
#include "shell/outcome.h"
#include "shell/result.h"

namespace comout {

// The name that stands for standard input, or standard output, as the core
// utilities take it.
inline constexpr std::string_view kStandardStream = "-";

// The output path of a command that reads `input` (a path of any length, or
// "-" for standard input): `given` as it is, with `extension` added when its
// last component has no dot; else beside the input, its last component up
// to its first dot, then `extension`. The extension (".com", in any case)
// is added in capitals to a name written in capitals, one with a capital
// letter and no small one (SHOW, ŞİİR), as DOS names are written, and in
// small letters to any other (show, Notes, 2024), as names go on Linux.
// Only a ".com" output whose name is not given in full (derived, or given
// without a dot) follows the DOS rule of at most 8 characters before the
// dot; an output with an empty name, or that is the input itself, is
// refused, and so is an existing program made by this one as the output of
// a command that writes no program (an extension other than ".com"). A
// given "-" is standard output and stays as it is, and so does a given
// stream (a device, a FIFO, a socket: /dev/null, /dev/stdout).
shell::Result<std::string> OutputPath(host::Files& dos, std::string_view input, std::string_view given,
                                      std::string_view extension);

// How a command ends that writes bytes as the file at path (from
// OutputPath): the file written whole (WritePathFile) and named, or for
// "-" the bytes alone on standard output; a stream gets them alone too,
// with no line that names it.
shell::Outcome WriteCommandOutput(host::Files& dos, std::string path, std::string bytes);

// Reads the whole file at path (one byte more than `most`, so that a longer
// file shows), or why it cannot be read.
shell::Result<std::string> ReadPathFile(host::Files& dos, const std::string& path, std::size_t most);

// Writes bytes as the file at path, or to the stream there. The old file
// there is replaced only once every byte is written; otherwise it stays as
// it was and the failure is given, which says so where the new file has
// taken its place but its folder could not be flushed.
shell::Status WritePathFile(host::Files& dos, const std::string& path, std::string_view bytes);

// The failure of reading the file at path, with DOS code `code`: the host's
// reason for it when it gave one.
shell::Diagnostic CannotRead(host::Files& dos, std::string_view path, int code);

}  // namespace comout
