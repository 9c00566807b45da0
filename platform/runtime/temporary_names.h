// The names of our temporary files. A file the program writes (an extracted
// texture, a saved script, a downloaded map) is first written under a
// temporary name in its target's folder and takes the target's place only
// when complete, so a program that ends mid-write leaves no half-written file
// under a real name. The name is short and does not grow with the target's,
// so a path that fits the system's limits as the target still fits as the
// temporary; and it has a form of its own, so leftovers of a run that was
// killed can be told from files the program did not make.
#pragma once
#include <string>
#include <string_view>

namespace rt {

// "~kd<serial>.tmp".
std::string TemporaryFileName(unsigned serial);
// Whether a file name (no folder) has exactly that form: "~kd", one or more
// decimal digits, ".tmp" (letters in any case, as Windows names compare).
bool IsTemporaryFileName(std::string_view name);

}  // namespace rt
