// The one line format in which every benchmark states a figure beside its
// reference, measured in the same run; scripts/bench.sh gathers these lines
// from all the benchmarks into one table. Everything else a benchmark prints
// is for people.
#pragma once
#include <cstdio>

// FIGURE|what|Keldra's value|what the reference is|its value|unit|target
// `target` says what the figure is held to ("ratio <= 0.5", "-" for none);
// the ratio is Keldra's value over the reference's. No field holds a "|".
inline void PrintFigure(const char* what, double keldra, const char* referenceName, double reference,
                        const char* unit, const char* target = "-") {
  std::printf("FIGURE|%s|%.3f|%s|%.3f|%s|%s\n", what, keldra, referenceName, reference, unit, target);
  std::fflush(stdout);
}
