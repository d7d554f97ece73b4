// The maker's credit texts shown in the summary, the title box, the
// self-check report and every generated program's status line.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// Exactly 14 characters, built from their codes.
std::string BuildCreditText();

inline constexpr std::size_t kCreditLength = 14;

// The product name as the credit lines and banners show it.
inline constexpr std::string_view kProductName = "DORVEKA Professional";

}  // namespace shell
