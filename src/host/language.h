// The user's language for the texts of the Linux commands: their
// translations from the message catalogue, found relative to the executable
// (in the build tree and in an installed prefix alike), and the system's own
// texts for its error numbers. The locale chooses as usual (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG); where none asks for a language the texts stay English.
// Nothing of it is loaded before the first text is asked for.
#pragma once

#include <string>

namespace host {

// The program's message domain.
inline constexpr const char* kTextDomain = "dorvekap";

// The English text in the user's language, in the locale's charset.
const char* Translate(const char* english);
// The form for n of an English text with a singular and a plural form.
const char* TranslatePlural(const char* singular, const char* plural, unsigned long n);

// The system's text for an errno value, in the user's language.
std::string SystemErrorText(int errorNumber);

}  // namespace host
