#include "comout/host_paths.h"

#include "comout/file_messages.h"
#include "fileio/file_table.h"
#include "platform/host_text.h"

namespace comout {

namespace {

std::string_view LastComponent(std::string_view path) { return path.substr(path.rfind('/') + 1); }

shell::Message WriteFailure(std::string_view text, int code) { return {shell::MessageForm::kHexCode, text, code}; }

bool PathNameFits(std::string_view path, const std::string& charset) {
  const std::string_view name = LastComponent(path);
  const std::size_t characters = platform::CharsetToCp857(name.substr(0, name.find('.')), charset).size();
  return characters >= 1 && characters <= 8;
}

std::string PathOutputName(std::string_view input, std::string_view given, std::string_view extension) {
  if (!given.empty()) {
    std::string output(given);
    if (LastComponent(given).find('.') == std::string_view::npos) output += extension;
    return output;
  }
  const std::size_t nameStart = input.rfind('/') + 1;
  return std::string(input.substr(0, input.find('.', nameStart))) + std::string(extension);
}

}  // namespace

std::optional<shell::Message> OutputPath(platform::Dos& dos, std::string_view input, std::string_view given,
                                         std::string_view extension, const std::string& charset,
                                         const PathRefusals& refusals, std::string& output) {
  const auto refused = [](std::string_view text) { return shell::Message{shell::MessageForm::kRefusal, text}; };
  if (!PathNameFits(input, charset)) return refused(refusals.inputName);
  if (!given.empty() && !PathNameFits(given, charset)) return refused(refusals.outputName);
  output = PathOutputName(input, given, extension);
  if (dos.SamePath(std::string(input), output)) return refused(refusals.outputName);
  return std::nullopt;
}

std::optional<shell::Message> WritePathFile(platform::Dos& dos, const std::string& path, std::string_view bytes) {
  int handle = -1;
  int error = fileio::SystemCall(dos, [&] { return dos.CreatePath(path, handle); });
  if (error != 0) return WriteFailure(kCannotOpen, error);
  const int count = static_cast<int>(bytes.size());
  int done = 0;
  error = fileio::SystemCall(dos, [&] { return dos.Write(handle, bytes.data(), count, done); });
  if (error == 0 && done != count) error = fileio::code::kShortWrite;
  if (error != 0) {
    dos.Close(handle);  // the old file stays
    return WriteFailure(kCannotWrite, error);
  }
  error = fileio::CommitSystemFile(dos, handle);
  if (error != 0) return WriteFailure(kCannotWrite, error);
  return std::nullopt;
}

}  // namespace comout
