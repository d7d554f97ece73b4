#include "comout/host_paths.h"

#include <cerrno>
#include <cstdint>

#include "comout/program_file.h"
#include "fileio/file_table.h"
#include "host/host_text.h"
#include "pc/ascii_case.h"
#include "pc/cp857.h"
#include "pc/dos_names.h"

namespace comout {

namespace {

using shell::Argument;
using shell::Diagnostic;
using shell::N_;

constexpr std::string_view kProgramExtension = ".com";

Diagnostic CannotWrite(host::Files& dos, const char* text, std::string_view path, int code) {
  return shell::FileFailure(text, path, code, dos.LastSystemError());
}

// The extension in the case of the name it is added to: capitals for a
// name with a capital letter and no small one, as DOS names are written;
// small letters for any other. The letters are those DOS knows, the name's
// characters in code page 857.
std::string InCaseOf(std::string_view name, std::string_view extension) {
  bool capital = false;
  for (const char c : host::LocaleToCp857(name)) {
    const auto b = static_cast<std::uint8_t>(c);
    if (pc::Cp857Small(b)) return pc::AsciiLower(extension);
    capital = capital || pc::Cp857Capital(b);
  }
  return capital ? pc::AsciiUpper(extension) : pc::AsciiLower(extension);
}

}  // namespace

shell::Diagnostic CannotRead(host::Files& dos, std::string_view path, int code) {
  return shell::FileFailure(N_("cannot read %s"), path, code, dos.LastSystemError());
}

shell::Result<std::string> OutputPath(host::Files& dos, std::string_view input, std::string_view given,
                                      std::string_view extension) {
  using pc::kHostSeparators;
  if (given == kStandardStream) return std::string(given);
  // A device or a pipe takes the bytes under its own name.
  if (!given.empty() && dos.IsStream(std::string(given))) return std::string(given);
  const std::string_view from = given.empty() ? input : given;
  const std::string_view name = pc::LastComponent(from, pc::kHostSeparators);
  const bool inFull = !given.empty() && pc::ExtensionDot(given, pc::kHostSeparators) != std::string_view::npos;
  const std::string_view base = inFull ? name : pc::BaseName(from, pc::kHostSeparators);
  std::string output;
  if (inFull) {
    output = given;
  } else {
    output = std::string(from.substr(0, from.size() - name.size()));
    output += base;
    output += InCaseOf(base, extension);
  }
  if (base.empty()) return Diagnostic{.text = N_("%s names no file"), .arguments = {Argument::Quoted(output)}};
  if (input != kStandardStream && dos.SamePath(std::string(input), output)) {
    return Diagnostic{.text = N_("%s is the input itself"), .arguments = {Argument::Quoted(output)}};
  }
  // A glob away from losing a program (dorvekap /P *.COM): only a program
  // takes a program's place.
  if (pc::AsciiLower(extension) != kProgramExtension && ReadProgram(dos, output).ok()) {
    return Diagnostic{.text = N_("%s holds a program made by dorvekap, which only a program may replace; "
                                 "give the output another name"),
                      .arguments = {Argument::Quoted(output)}};
  }
  // The name of a DOS program, in the characters DOS would see.
  if (!inFull && pc::AsciiLower(extension) == kProgramExtension &&
      host::LocaleToCp857(base).size() > pc::kDosBaseLength) {
    return Diagnostic{.text = N_("the name %s does not keep DOS's rule of at most 8 characters before the dot; "
                                 "give the program a name: dorvekap /U TEXT PROGRAM"),
                      .arguments = {Argument::Quoted(output)}};
  }
  return output;
}

shell::Result<std::string> ReadPathFile(host::Files& dos, const std::string& path, std::size_t most) {
  int handle = -1;
  int error = fileio::SystemCall(dos, [&] { return dos.OpenPath(path, pc::Access::kRead, handle); });
  if (error != 0) return CannotRead(dos, path, error);
  std::string bytes(most + 1, '\0');
  int done = 0;
  error = fileio::SystemCall(dos, [&] { return dos.Read(handle, bytes.data(), static_cast<int>(bytes.size()), done); });
  if (error != 0) {
    Diagnostic failure = CannotRead(dos, path, error);
    dos.Close(handle);
    return failure;
  }
  dos.Close(handle);
  bytes.resize(static_cast<std::size_t>(done));
  return bytes;
}

shell::Outcome WriteCommandOutput(host::Files& dos, std::string path, std::string bytes) {
  if (path == kStandardStream) return shell::Outcome::Text(std::move(bytes));
  const bool stream = dos.IsStream(path);
  shell::Status written = WritePathFile(dos, path, bytes);
  if (!written.ok()) return shell::Outcome::Failed(std::move(written.failure()));
  // A device or a pipe gets the bytes alone, as standard output does: a line
  // that names it would land among them where it is /dev/stdout.
  if (stream) return shell::Outcome::Sent();
  return shell::Outcome::Wrote(std::move(path));
}

shell::Status WritePathFile(host::Files& dos, const std::string& path, std::string_view bytes) {
  int handle = -1;
  int error = fileio::SystemCall(dos, [&] { return dos.CreatePath(path, handle); });
  if (const std::string link = error != 0 ? dos.RefusedLink() : ""; !link.empty()) {
    return Diagnostic{.text = N_("%s is not written: the symbolic link %s is in a sticky folder that all may "
                                 "write to, and neither you nor the folder's owner owns it"),
                      .arguments = {Argument::Quoted(path), Argument::Quoted(link)}};
  }
  if (error != 0) return CannotWrite(dos, N_("cannot create %s"), path, error);
  const int count = static_cast<int>(bytes.size());
  int done = 0;
  error = fileio::SystemCall(dos, [&] { return dos.Write(handle, bytes.data(), count, done); });
  if (error == 0 && done != count) {
    dos.Close(handle);  // the old file stays
    return shell::FileFailure(N_("cannot write %s"), path, fileio::code::kShortWrite, ENOSPC);
  }
  if (error != 0) {
    Diagnostic failure = CannotWrite(dos, N_("cannot write %s"), path, error);
    dos.Close(handle);  // the old file stays
    return failure;
  }
  error = fileio::CommitSystemFile(dos, handle);
  if (error != 0 && dos.Placed()) {
    return CannotWrite(dos, N_("%s is written, but its folder could not be flushed, so it may not survive a power cut"),
                       path, error);
  }
  if (error != 0) return CannotWrite(dos, N_("cannot write %s"), path, error);
  return shell::Done{};
}

}  // namespace comout
