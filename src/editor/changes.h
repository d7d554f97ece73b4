// The changes the keys make to the pages: what Alt+U takes back and Alt+E
// does again, and whether the pages hold any that are not saved. The pages
// are looked at before each key is read. A run of typing on one line is
// one change, a run of deleting another; a key that changes nothing (a
// move, Insert) ends a run.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

#include "comout/page_set.h"
#include "pc/pc.h"

namespace editor {

struct Session;

// One change: a line of a page before it and after it.
struct Change {
  int page = 1;
  int line = 1;
  std::string before;
  std::string after;
  bool deleting = false;  // a run of deleting, else of typing
};

class Changes final : public pc::KeyWatch {
 public:
  // The most changes kept; the oldest go first.
  static constexpr std::size_t kKept = 1000;

  // Watches the keyboard of the session's machine while it lives. The
  // pages as they are now count as saved.
  explicit Changes(Session& s);
  ~Changes();
  Changes(const Changes&) = delete;
  Changes& operator=(const Changes&) = delete;

  void BeforeKeyRead(bool keyHandedOver) override;

  // Takes the last change back in the pages, or does the last one taken
  // back again: the change, or nullptr when there is none. A change made
  // after taking some back leaves nothing to do again.
  const Change* Undo();
  const Change* Redo();

  // The pages as they were last looked at.
  const comout::PageSet& Pages() const { return seen_; }
  // Whether they differ from the pages as they were last saved or opened.
  bool Unsaved() const;
  // The pages are saved as they are now.
  void Saved() { saved_ = seen_; }

  // Called whenever the pages have changed: by typing, Undo or Redo.
  std::function<void()> changed;

 private:
  // Where page p's lines are now: the working page while it is on screen.
  comout::PageLines& Stored(int page);
  void Record(int page, int line, const std::string& before, const std::string& after);
  void Apply(int page, int line, const std::string& text);

  Session& s_;
  comout::PageSet seen_;
  comout::PageSet saved_;
  std::deque<Change> changes_;  // the oldest first
  std::size_t next_ = 0;        // changes_ before it are done, from it on taken back
  bool open_ = false;           // the last change may grow with the next key
};

}  // namespace editor
