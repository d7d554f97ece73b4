// The one reporter of failure messages: "message ( code )" lines and the
// refusals of names and files.
#pragma once

#include <optional>
#include <string>

#include "host/host.h"
#include "shell/console.h"
#include "shell/outcome.h"

namespace shell {

// The value in upper-case hexadecimal, with leading zeros up to `digits`.
std::string Hexadecimal(unsigned value, int digits = 1);

// The message's text with its code as the form writes it, for a screen
// that shows the line elsewhere than on the console.
std::string MessageLine(const Message& message);

// Prints the message at the console's print position in its form.
void ShowMessage(Console& console, const Message& message);

// Opens the user's terminal for a screen (Host::OpenScreen); gives how the
// run ends when it cannot be opened.
std::optional<Outcome> OpenScreen(host::Host& host);

}  // namespace shell
