// The bytes of a text in a charset whose line ends and blanks are bytes of
// their own, which no other character's bytes contain (UTF-8, the ISO 8859
// and Windows code pages, ...): its lines counted and what it shows found
// without decoding it, as fast as the bytes come in. /U reads the rest of a
// text, past what fits on the pages, so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace comout {

// Whether a byte shows nothing on a page: a blank, a tab, NUL or a line end.
bool ShowsNothing(char byte);

// The lines that bytes end: an LF, a CR LF and a lone CR each end one, and
// so does a CR at their very end.
std::int64_t LineEnds(std::string_view bytes);

// Where the first and the last byte stand that shows something on a page:
// one that is no blank, tab, NUL or line end; npos where none does.
std::size_t FirstShowing(std::string_view bytes);
std::size_t LastShowing(std::string_view bytes);

}  // namespace comout
