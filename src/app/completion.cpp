#include "app/completion.h"

#include <string_view>

#include "app/modes.h"

namespace app {

namespace {

// What every completion runs on: the helpers, then the start of _dorvekap,
// which reads the words as bash gives them (COMP_WORDS, COMP_CWORD) and
// leaves its candidates in COMPREPLY. The letters of switches, options and
// extensions are ASCII, and compared so (LC_ALL=C), whatever the locale's
// cases of i and I.
constexpr std::string_view kHelpers = R"(# bash completion of dorvekap: its commands, their options and the files
# they read, made from the program's table of modes when it was built.

# Adds to COMPREPLY each candidate that begins with the word, in any case.
_dorvekap_words() {
  local word=${1,,} candidate
  shift
  for candidate; do
    [[ ${candidate,,} == "$word"* ]] && COMPREPLY+=("$candidate")
  done
}

# Adds the folders that begin with the word, and the files whose names end
# in the extension in any case (every file for none).
_dorvekap_files() {
  local name
  while IFS= read -r name; do
    if [[ -d $name || -z $2 || ${name,,} == *."$2" ]]; then COMPREPLY+=("$name"); fi
  done < <(compgen -f -- "$1")
}

# Adds the charsets that iconv knows.
_dorvekap_charsets() {
  local names
  names=$(iconv -l 2>/dev/null)
  _dorvekap_words "$1" ${names//\/\//}
}

# Prints the option of those given that the word names: itself, or the
# only one it begins.
_dorvekap_option() {
  local word=$1 option found= count=0
  shift
  for option; do
    if [[ $option == "$word" ]]; then
      printf '%s' "$option"
      return
    fi
    if ((${#word} > 2)) && [[ $option == "$word"* ]]; then
      found=$option
      ((++count))
    fi
  done
  if ((count == 1)); then printf '%s' "$found"; fi
}

_dorvekap() {
  local LC_ALL=C
  local cur=${COMP_WORDS[COMP_CWORD]} mode= options= extension= word option joined= i
  COMPREPLY=()
)";

// What follows the case of the command: "--" ending the options, an
// option's value (the word after the option, or after its "=", which bash
// makes a word of its own unless COMP_WORDBREAKS lacks it), then the
// options and the files.
constexpr std::string_view kOperands = R"(  for ((i = 2; i < COMP_CWORD; ++i)); do
    if [[ ${COMP_WORDS[i]} == -- ]]; then
      if [[ -n $extension ]]; then _dorvekap_files "$cur" "$extension"; fi
      return 0
    fi
  done
  word=$cur
  if [[ $cur == = ]]; then
    option=${COMP_WORDS[COMP_CWORD-1]} word=
  elif [[ ${COMP_WORDS[COMP_CWORD-1]} == = ]]; then
    option=${COMP_WORDS[COMP_CWORD-2]}
  elif [[ $cur == --*=* ]]; then
    option=${cur%%=*} joined=${cur%%=*}= word=${cur#*=}
  else
    option=${COMP_WORDS[COMP_CWORD-1]}
  fi
  option=$(_dorvekap_option "$option" $options)
  if [[ -n $option ]]; then
    case "$mode $option" in
)";

constexpr std::string_view kEnd = R"(      *) option= ;;
    esac
    if [[ -n $option ]]; then
      if [[ -n $joined ]]; then COMPREPLY=("${COMPREPLY[@]/#/$joined}"); fi
      return 0
    fi
  fi
  if [[ $cur == -* && -n $options ]]; then
    _dorvekap_words "$cur" $options
  elif [[ -n $extension ]]; then
    _dorvekap_files "$cur" "$extension"
  fi
  return 0
}

complete -o filenames -F _dorvekap dorvekap
)";

// A word for the script, in single quotes: the table's switches, options,
// extensions and choices hold none.
std::string Quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

// What adds the words a value of the option may be: its numbers or its
// words, the charsets, the files; nothing for any text, and "" for a flag,
// which takes no value.
std::string ValueCandidates(const shell::Option& option) {
  switch (option.type) {
    case shell::Option::Type::kFlag: return "";
    case shell::Option::Type::kNumber: {
      std::string words = "_dorvekap_words \"$word\"";
      for (int n = option.min; n <= option.max; ++n) words += " " + std::to_string(n);
      return words;
    }
    case shell::Option::Type::kCharset: return "_dorvekap_charsets \"$word\"";
    case shell::Option::Type::kText: return ":";
    case shell::Option::Type::kPath: return "_dorvekap_files \"$word\" ''";
    case shell::Option::Type::kChoice: {
      std::string words = "_dorvekap_words \"$word\"";
      for (const std::string_view w : option.words) words += " " + Quoted(w);
      return words;
    }
  }
  return "";
}

}  // namespace

std::string BashCompletion() {
  std::string script(kHelpers);
  // The first word: a switch or a word, or a program for the editor.
  std::string first = "    _dorvekap_words \"$cur\"";
  std::string programs;
  for (const Mode& mode : Modes()) {
    if (!mode.switches[0].empty()) first += " " + Quoted(mode.switches[0]);
    for (const std::string_view w : mode.words) {
      if (!w.empty()) first += " " + Quoted(w);
    }
    if (mode.switches[0].empty() && mode.words[0].empty()) programs = mode.reads;
  }
  script += "  if ((COMP_CWORD == 1)); then\n" + first + "\n";
  // A word that begins a switch completes to the switch alone: with the
  // folders of / beside it (/u and /usr/), bash would keep only "/".
  if (!programs.empty()) {
    script += "    if [[ $cur != -* && ! ( $cur == /* && ${#COMPREPLY[@]} -gt 0 ) ]]; then _dorvekap_files \"$cur\" " +
              Quoted(programs) + "; fi\n";
  }
  script += "    return 0\n  fi\n";
  // The command that the first word chose, by either of its switches in
  // any case.
  script += "  case ${COMP_WORDS[1]^^} in\n";
  std::string values;
  for (const Mode& mode : Modes()) {
    if (mode.switches[0].empty()) continue;
    std::string pattern;
    for (const std::string_view s : mode.switches) {
      if (!s.empty()) pattern += (pattern.empty() ? "" : " | ") + Quoted(s);
    }
    std::string options;
    for (const shell::Option& option : mode.options) {
      options += (options.empty() ? "" : " ") + std::string(option.name);
      const std::string candidates = ValueCandidates(option);
      if (!candidates.empty()) {
        values += "      " + Quoted(std::string(mode.switches[0]) + " " + option.name) + ") " + candidates + " ;;\n";
      }
    }
    script += "    " + pattern + ") mode=" + Quoted(mode.switches[0]) + " options=" + Quoted(options) +
              " extension=" + Quoted(mode.reads) + " ;;\n";
  }
  script += "    *) return 0 ;;\n  esac\n";
  script += kOperands;
  script += values;
  script += kEnd;
  return script;
}

}  // namespace app
