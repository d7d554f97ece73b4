#include "comout/host_paths.h"

#include "comout/file_messages.h"
#include "fileio/file_table.h"
#include "platform/host_text.h"

namespace comout {

namespace {

constexpr std::string_view kProgramExtension = ".COM";
constexpr std::size_t kDosNameLength = 8;
constexpr std::string_view kLongProgramName =
    "Program adı DOS kuralına uymuyor: noktadan önce en çok 8 karakter. Programa bir ad verin: "
    "dorvekap /U METİN PROGRAM"_cp;

std::string_view LastComponent(std::string_view path) { return path.substr(path.rfind('/') + 1); }

shell::Message WriteFailure(std::string_view text, int code) { return {shell::MessageForm::kHexCode, text, code}; }

shell::Message Refused(std::string_view text) { return {shell::MessageForm::kRefusal, text}; }

}  // namespace

std::optional<shell::Message> OutputPath(platform::Dos& dos, std::string_view input, std::string_view given,
                                         std::string_view extension, std::string_view badName, std::string& output) {
  const std::string_view from = given.empty() ? input : given;
  const std::string_view name = LastComponent(from);
  const std::size_t dot = name.find('.');
  const bool inFull = !given.empty() && dot != std::string_view::npos;
  if (inFull) {
    output = given;
  } else {
    output = std::string(from.substr(0, from.size() - name.size()));
    output += name.substr(0, dot);
    output += extension;
  }
  const std::string_view base = name.substr(0, inFull ? name.size() : dot);
  if (base.empty() || dos.SamePath(std::string(input), output)) return Refused(badName);
  // The name of a DOS program, in the characters DOS would see.
  if (!inFull && extension == kProgramExtension && platform::LocaleToCp857(base).size() > kDosNameLength) {
    return Refused(kLongProgramName);
  }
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
