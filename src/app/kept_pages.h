// The pages typed in the editor, kept so that no way the run ends loses
// them: as a program beside where it would be written, NAME.save.COM (or
// NAME.save.1.COM, and so on, where that exists), which `dorvekap FILE`
// opens again with its pages and its name.
#pragma once

#include <optional>
#include <string>

#include "editor/session.h"
#include "host/host.h"
#include "host/recovery_file.h"
#include "shell/diagnostic.h"
#include "shell/outcome.h"

namespace app {

// What the host keeps of the session's pages as they are now.
host::KeptWork PagesToKeep(const editor::Session& s);

// The line that tells where the pages went, or why they could not go there.
shell::Diagnostic PagesKept(const host::SavedWork& saved);

// While it lives, the host keeps the session's pages whenever they change
// and hold changes not saved, and nothing once they hold none.
class KeptPages {
 public:
  KeptPages(editor::Session& s, host::Host& host);
  ~KeptPages();
  KeptPages(const KeptPages&) = delete;
  KeptPages& operator=(const KeptPages&) = delete;

  // The run ends with `outcome`. When `write` and the pages hold changes
  // not saved, they are written, and the line that says where joins the
  // outcome's warnings; otherwise nothing is kept any more.
  shell::Outcome End(shell::Outcome outcome, bool write);

 private:
  void Keep();

  editor::Session& s_;
  host::Host& host_;
  bool kept_ = false;  // the host keeps pages
  // What is kept but the bytes, made anew only when the name changes.
  std::optional<std::string> name_;
  host::KeptWork named_;
};

}  // namespace app
