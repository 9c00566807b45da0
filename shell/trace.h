// A trace of the program's start-up and tear-down steps, for diagnosis and for
// tests that follow the program from outside: when the environment variable
// KELDRA_TRACE names a file, each step appends one line to it.
#pragma once
#include <functional>
#include <string_view>

void Trace(std::string_view line);

// Tests inside the process can take the lines themselves; an empty sink
// returns to the file named by KELDRA_TRACE.
void SetTraceSink(std::function<void(std::string_view)> sink);
