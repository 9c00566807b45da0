// How long the command interpreter takes to find and dispatch the calls of a
// 10,000-line script, and what the pieces of that cost are; then long and
// hostile lines beside that reference. Prints figures.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <chrono>
#include <vector>

#include "bench/figures.h"
#include "script/command_interpreter.h"
#include "script/regex_object.h"
#include "script/text_routines.h"
#include "platform/gbk_literal.h"

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<long> calls{0};
void Count(const char*) { ++calls; }

// The script a player builds with the page's buttons, 10,000 lines.
std::string MakeScript(int lines) {
  const char* kinds[] = {"按键(Q)"_gbk, "延时(100)"_gbk, "鼠标(左键)"_gbk, "按键(W)"_gbk, "延时(50)"_gbk};
  std::string s;
  for (int i = 0; i < lines; ++i) {
    s += kinds[i % 5];
    s += "\r\n";
  }
  return s;
}

template <typename F>
double Measure(const char* what, int rounds, F&& body, const char* unit = nullptr, double perRound = 0) {
  std::vector<double> ms;
  for (int r = 0; r < rounds; ++r) {
    const auto start = Clock::now();
    body();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%-52s median %9.3f ms  min %9.3f ms  max %9.3f ms", what, ms[ms.size() / 2], ms.front(),
              ms.back());
  if (unit) std::printf("  (%.0f %s/s)", perRound / (ms[ms.size() / 2] / 1000.0), unit);
  std::printf("\n");
  return ms[ms.size() / 2];
}

}  // namespace

int main() {
  constexpr int kLines = 10'000;
  constexpr int kRounds = 21;
  const std::string script = MakeScript(kLines);
  std::printf("script: %d lines, %zu bytes, %d rounds each\n", kLines, script.size(), kRounds);

  CommandInterpreter interpreter;
  for (const char* name : {"延时"_gbk, "鼠标"_gbk, "按键"_gbk}) interpreter.AddCommand(name, Count, 1);

  const double run = Measure("RunScriptText (find and dispatch every call)", kRounds, [&] {
    calls = 0;
    interpreter.RunScriptText(script);
    if (calls != kLines) std::printf("wrong call count %ld\n", calls.load());
  }, "calls", kLines);
  const double search = Measure("  FindMatches with the call pattern only", kRounds, [&] {
    RegexObject regex;
    regex.FindMatches("(.*?)\\((.*?)\\)", script);
  });
  // The reference: the least any interpreter of this script does, the one
  // search of its call pattern over the whole text.
  PrintFigure("10,000 script lines through the interpreter, median", run,
              "the call pattern's one search alone", search, "ms");
  Measure("  RegexObject built and disposed (COM start, stop)", kRounds, [] { RegexObject regex; });
  Measure("RunScriptText of a 1-line script", kRounds, [&] { interpreter.RunScriptText("按键(Q)"_gbk); });
  Measure("RemoveBlankLines of the script", kRounds, [&] {
    std::string text = "\r\n" + script;
    RemoveBlankLines(text);
  });
  Measure("SplitText of the script at CR LF", kRounds, [&] {
    std::vector<std::string> parts;
    SplitText(parts, script, "\r\n");
  });
  // Long lines without a call (a pasted blob, a long comment): searched
  // line by line, each costs one pass, also with a line after it.
  const std::string junk(1 << 20, 'x');
  Measure("RunScriptText of a 1 MB line without a call", 3, [&] { interpreter.RunScriptText(junk); });
  auto between = [&](const std::string& line) { return "按键(A)\r\n"_gbk + line + "\r\n按键(B)\r\n"_gbk; };
  const std::string longLine = between(std::string(100'000, 'x'));
  Measure("RunScriptText: 100,000-char line between 2 calls", kRounds, [&] {
    calls = 0;
    interpreter.RunScriptText(longLine);
    if (calls != 2) std::printf("wrong call count %ld\n", calls.load());
  });
  const std::string megaLine = between(junk);
  Measure("RunScriptText: 1 MB line between 2 calls", 3, [&] {
    calls = 0;
    interpreter.RunScriptText(megaLine);
    if (calls != 2) std::printf("wrong call count %ld\n", calls.load());
  });
  // A line that still costs its length squared (brackets never closed) uses
  // up its own share of the work limit; the calls around it run.
  const std::string hostile = between(std::string(20'000, '('));
  Measure("RunScriptText: 20,000 \"(\" between 2 calls", 3, [&] {
    calls = 0;
    interpreter.RunScriptText(hostile);
    if (calls != 2) std::printf("wrong call count %ld\n", calls.load());
  });
  return 0;
}
