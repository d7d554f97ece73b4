// The window tests' golden-screen renderer, compiled here so that these
// tests compare against the fixtures in this folder's data directory.
#include "window/golden_screen.cpp"
