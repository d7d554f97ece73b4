#include "app/kept_pages.h"

#include <string>
#include <string_view>

#include "comout/com_image.h"
#include "host/host_text.h"

namespace app {

namespace {

using shell::N_;

// A kept program's name: the program's with this before its extension.
constexpr std::string_view kKeptMark = ".save";
constexpr std::string_view kExtension = ".COM";

shell::Diagnostic Line(const char* text, const std::string& path) {
  return {.text = text, .arguments = {shell::Argument::Quoted(path)}};
}

constexpr const char* kWritten = N_("the unsaved pages were written to %s");
constexpr const char* kNotWritten = N_("the unsaved pages could not be written to %s");

// Where the session's pages would go, and the lines that tell where they
// went: all but the bytes, which change with every key while the name
// changes only with a save under another one.
host::KeptWork NamedWork(const editor::Session& s) {
  host::KeptWork work;
  work.stem = host::Cp857ToOutput(s.outputDirectory + s.outputName) + std::string(kKeptMark);
  work.suffix = kExtension;
  // A name with a number quotes as the first name does with the number
  // before its extension, where head and tail meet.
  const std::string first = work.stem + work.suffix;
  const std::string quoted = host::QuoteName(first, true);
  const std::string written = shell::DiagnosticLine(Line(kWritten, first));
  const std::size_t number = written.find(quoted) + quoted.rfind(kExtension);
  work.head = written.substr(0, number);
  work.tail = written.substr(number) + "\n";
  work.failure = shell::DiagnosticLine(Line(kNotWritten, first)) + "\n";
  return work;
}

// The bytes of the program of the session's pages.
std::string ProgramBytes(const editor::Session& s) {
  const comout::PageSet& pages = s.changes.Pages();
  return std::string(
      comout::Bytes(comout::BuildComImage(pages, comout::WorkPage{pages.Page(comout::kPageCount)}, s.credit)));
}

}  // namespace

host::KeptWork PagesToKeep(const editor::Session& s) {
  host::KeptWork work = NamedWork(s);
  work.bytes = ProgramBytes(s);
  return work;
}

shell::Diagnostic PagesKept(const host::SavedWork& saved) {
  shell::Diagnostic line = Line(saved.error == 0 ? kWritten : kNotWritten, saved.path);
  line.systemError = saved.error;
  return line;
}

KeptPages::KeptPages(editor::Session& s, host::Host& host) : s_(s), host_(host) {
  s_.changes.changed = [this] { Keep(); };
}

KeptPages::~KeptPages() { s_.changes.changed = nullptr; }

void KeptPages::Keep() {
  if (s_.changes.Unsaved()) {
    if (const std::string name = s_.outputDirectory + s_.outputName; name != name_) {
      named_ = NamedWork(s_);
      name_ = name;
    }
    named_.bytes = ProgramBytes(s_);
    host_.KeepWork(named_);
    kept_ = true;
  } else if (kept_) {
    host_.KeepWork({});
    kept_ = false;
  }
}

shell::Outcome KeptPages::End(shell::Outcome outcome, bool write) {
  if (write && s_.changes.Unsaved()) {
    outcome.warnings.push_back(PagesKept(host_.SaveWork()));
  } else {
    host_.KeepWork({});
  }
  kept_ = false;
  return outcome;
}

}  // namespace app
