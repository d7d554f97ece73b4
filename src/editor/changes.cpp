#include "editor/changes.h"

#include "editor/session.h"

namespace editor {

using comout::kLinesPerPage;
using comout::kPageCount;

Changes::Changes(Session& s) : s_(s) {
  for (int p = 1; p <= kPageCount; ++p) seen_.Page(p) = Stored(p);
  saved_ = seen_;
  s_.pc.WatchKeys(this);
}

Changes::~Changes() { s_.pc.WatchKeys(nullptr); }

comout::PageLines& Changes::Stored(int page) {
  return page == s_.editor.page ? s_.workPage : s_.pages.Page(page);
}

void Changes::BeforeKeyRead(bool keyHandedOver) {
  bool found = false;
  for (int p = 1; p <= kPageCount; ++p) {
    const comout::PageLines& now = Stored(p);
    comout::PageLines& seen = seen_.Page(p);
    for (int i = 1; i <= kLinesPerPage; ++i) {
      if (now.Line(i) == seen.Line(i)) continue;
      Record(p, i, seen.Line(i), now.Line(i));
      seen.Line(i) = now.Line(i);
      found = true;
    }
  }
  if (!found && keyHandedOver) open_ = false;
  if (found && changed) changed();
}

void Changes::Record(int page, int line, const std::string& before, const std::string& after) {
  const bool deleting = after.size() < before.size();
  if (open_) {
    Change& last = changes_.back();
    if (last.page == page && last.line == line && last.deleting == deleting) {
      last.after = after;
      return;
    }
  }
  changes_.erase(changes_.begin() + static_cast<std::ptrdiff_t>(next_), changes_.end());
  changes_.push_back({page, line, before, after, deleting});
  if (changes_.size() > kKept) changes_.pop_front();
  next_ = changes_.size();
  open_ = true;
}

void Changes::Apply(int page, int line, const std::string& text) {
  Stored(page).Line(line) = text;
  seen_.Page(page).Line(line) = text;
  open_ = false;
  if (changed) changed();
}

const Change* Changes::Undo() {
  if (next_ == 0) return nullptr;
  const Change& c = changes_[--next_];
  Apply(c.page, c.line, c.before);
  return &c;
}

const Change* Changes::Redo() {
  if (next_ == changes_.size()) return nullptr;
  const Change& c = changes_[next_++];
  Apply(c.page, c.line, c.after);
  return &c;
}

bool Changes::Unsaved() const {
  for (int p = 1; p <= kPageCount; ++p) {
    if (seen_.Page(p).lines != saved_.Page(p).lines) return true;
  }
  return false;
}

}  // namespace editor
