/*
 * Builds the commands' messages and turns them into lines for display. FileFailure, CannotLoad and
 * UsageError only collect English texts and arguments in a Diagnostic. DiagnosticLine later
 * translates the text, lets Filled insert the arguments, and adds prefix, reason and code.
 * Translation comes before filling, so a translated text can take the arguments in its own order.
 */
#include "shell/diagnostic.h"

#include "host/host_text.h"
#include "host/language.h"
#include "host/library.h"
#include "pc/dos.h"
#include "shell/report.h"

namespace shell {

namespace {

constexpr std::string_view kProgram = "dorvekap: ";

// What a DOS code means where the host gave no error of its own: a device
// fault of the tests' DOS, a device refused as a file, a name that leads
// nowhere.
const char* CodeReason(int code) {
  using pc::kDeviceErrorBase;  // device error n is this code + n
  switch (code) {
    case pc::doserr::kFileNotFound: return N_("not found");
    case pc::doserr::kPathNotFound: return N_("folder not found");
    case pc::doserr::kTooManyOpenFiles: return N_("too many open files");
    case pc::doserr::kAccessDenied: return N_("not a regular file");
    case pc::doserr::kOutOfMemory: return N_("out of memory");
    case pc::doserr::kSeekError: return N_("position out of reach");
    case pc::doserr::kDiskFull: return N_("disk full");
    case kDeviceErrorBase + pc::deverr::kWriteProtect: return N_("the medium is write-protected");
    case kDeviceErrorBase + pc::deverr::kNotReady: return N_("the drive is not ready");
    case kDeviceErrorBase + pc::deverr::kWriteFault: return N_("write fault");
    case kDeviceErrorBase + pc::deverr::kReadFault: return N_("read fault");
    // Takes every code not listed above, whether a device error or not.
    default: return N_("device failure");
  }
}

std::string ArgumentText(const Argument& a) {
  switch (a.kind) {
    case Argument::Kind::kQuoted: return host::QuoteName(a.bytes, true);
    case Argument::Kind::kName: return host::QuoteName(a.bytes, false);
    case Argument::Kind::kText: return a.bytes;
    case Argument::Kind::kCharacter: return host::CharacterText(a.character);
  }
  return {};
}

}  // namespace

// Goes through the text once and appends arguments straight to the output, so a "%" inside a file
// name is not read as a placeholder.
std::string Filled(std::string_view text, const std::vector<Argument>& arguments) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "%" that ends the text is copied as it is, which also keeps the look at the next character
    // within bounds.
    if (text[i] != '%' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    std::size_t at = i + 1;
    std::size_t index = next;
    // For "%2$s" the index becomes 1 and at moves on to the "s". Only one digit is read, so
    // "%10$s" stays in the output as written.
    if (text[at] >= '1' && text[at] <= '9' && at + 2 < text.size() && text[at + 1] == '$') {
      index = static_cast<std::size_t>(text[at] - '1');
      at += 2;
    }
    if (text[at] == 's') {
      if (index < arguments.size()) out += ArgumentText(arguments[index]);
      // Counting goes on from the argument just used: a plain "%s" after "%2$s" takes the third. A
      // missing argument adds nothing.
      next = index + 1;
      i = at;
    } else if (text[at] == '%') {
      out += '%';
      i = at;
    } else {
      // Only the "%" is written here and i stays on it, so the characters after it follow as plain
      // text: "%d" comes out as "%d".
      out += '%';
    }
  }
  return out;
}

// The Diagnostic copies path but keeps only the pointer to text, which must outlive it, as a
// string literal does.
Diagnostic FileFailure(const char* text, std::string_view path, int code, int systemError) {
  Diagnostic d{.text = text, .arguments = {Argument::Quoted(path)}, .systemError = systemError, .code = code};
  // DiagnosticLine prefers reason to systemError, so a reason set beside a host error would hide
  // the host's own explanation.
  if (systemError == 0) d.reason = CodeReason(code);
  return d;
}

Diagnostic CannotLoad(const host::Library& library) {
  return {.text = N_("cannot load %s (of the package %s)"),
          .arguments = {Argument::Text(library.soname), Argument::Text(library.package)}};
}

Diagnostic UsageError(const char* text, std::vector<Argument> arguments) {
  return {.kind = Diagnostic::Kind::kUsage, .text = text, .arguments = std::move(arguments)};
}

std::string DiagnosticLine(const Diagnostic& d) {
  std::string line;
  if (d.kind != Diagnostic::Kind::kResult) line = kProgram;
  // d.text is the singular form here; d.count decides between it and d.plural.
  const char* text =
      d.plural != nullptr ? host::TranslatePlural(d.text, d.plural, d.count) : host::Translate(d.text);
  line += Filled(text, d.arguments);
  if (d.reason != nullptr) {
    line += ": ";
    line += host::Translate(d.reason);
  } else if (d.systemError != 0) {
    line += ": ";
    line += host::SystemErrorText(d.systemError);
  }
  if (d.code != 0) line += " (" + Hexadecimal(static_cast<unsigned>(d.code)) + ")";
  return line;
}

}  // namespace shell
