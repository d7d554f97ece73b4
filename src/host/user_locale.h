// The user's locale, as far as the program uses it: the charset of its
// LC_CTYPE category. Every category the program takes is set here.
#pragma once

#include <string_view>

namespace host {

// Whether a locale name (language[_territory][.codeset][@modifier]) gives
// UTF-8 as its codeset, in any spelling the C library takes (UTF-8, utf8).
bool NamesUtf8(std::string_view locale);

// The locale the environment gives a category, as setlocale(category, "")
// reads it: the first of LC_ALL, the category's own variable ("LC_CTYPE")
// and LANG that is set and not empty; nullptr when none is.
const char* LocaleNameFor(const char* categoryVariable);

// Sets LC_CTYPE from the environment (LC_ALL, LC_CTYPE or LANG), as
// setlocale(LC_CTYPE, "") does, but leaves a locale whose name says UTF-8
// unloaded: the program reads nothing else of it, the C locale's charset
// counts as UTF-8 too (LocaleCharset), and loading it would read the
// system's locale aliases first.
void TakeLocaleCharset();

// Loads the LC_CTYPE category that TakeLocaleCharset may have left
// unloaded, once, for what asks the C library of its characters: whether
// they print and how wide they are, in the messages that are written.
void LoadLocaleCharset();

}  // namespace host
