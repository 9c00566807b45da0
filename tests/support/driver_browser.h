// The stand-in browser: `iexplore.exe` resolves to browser_stand_in.exe
// beside the test (its App Paths entry), and Wine's own browser is disabled
// in the test prefix's registry. Each start appends "<creation time>
// <address>" to the log file named by KELDRA_BROWSER_LOG in the environment
// of the program that opened it (StandInBrowserEnvironment), so a test reads
// the addresses in the order the browsers were started. KeldraProcess
// registers it for every run.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace driver {

bool RegisterStandInBrowser();
std::vector<std::pair<std::wstring, std::wstring>> StandInBrowserEnvironment(const std::wstring& logFile);
std::vector<std::string> StandInBrowserAddresses(const std::wstring& logFile);  // in start order

}  // namespace driver
