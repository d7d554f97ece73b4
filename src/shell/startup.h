// The program's entry: splits the command tail and hands control to one mode.
#pragma once

#include "platform/pc.h"

namespace shell {

// Runs the program on a machine until it ends.
void RunProgram(platform::Pc& pc);

}  // namespace shell
