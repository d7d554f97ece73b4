// The rules of DOS names that the program holds names to: a name's last
// component, its extension's dot (the first dot of the last component, so
// that the dots of ".." are none) and the 8 characters before it. A DOS name
// separates its folders by "\" or "/", a host path by "/".
#pragma once

#include <cstddef>
#include <string_view>

namespace pc {

inline constexpr std::string_view kDosSeparators = "\\/";
inline constexpr std::string_view kHostSeparators = "/";

// The most characters of a DOS name before its extension's dot.
inline constexpr std::size_t kDosBaseLength = 8;

// Where the last component of a path starts.
constexpr std::size_t LastComponentStart(std::string_view path, std::string_view separators) {
  const std::size_t last = path.find_last_of(separators);
  return last == std::string_view::npos ? 0 : last + 1;
}

constexpr std::string_view LastComponent(std::string_view path, std::string_view separators) {
  return path.substr(LastComponentStart(path, separators));
}

// Where the extension's dot is in the path; npos when its last component
// has none.
constexpr std::size_t ExtensionDot(std::string_view path, std::string_view separators) {
  return path.find('.', LastComponentStart(path, separators));
}

// The last component up to its extension's dot.
constexpr std::string_view BaseName(std::string_view path, std::string_view separators) {
  const std::string_view last = LastComponent(path, separators);
  return last.substr(0, last.find('.'));
}

}  // namespace pc
