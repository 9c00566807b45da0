// The web pages the program opens at every start, in this order: the join
// pages of the two player groups on the messenger service, then the blog where
// each new version is announced. The home page's welcome text names the blog.
// They are settings of the build (shell/CMakeLists.txt).
#pragma once
#include <array>
#include <string_view>

#include "shell/web_pages_settings.h"

inline constexpr std::array<std::string_view, 3> StartWebPages = {
    KELDRA_START_PAGE_1,
    KELDRA_START_PAGE_2,
    KELDRA_BLOG_ADDRESS,
};

inline constexpr std::string_view BlogAddress = StartWebPages[2];

// Opens the address in Internet Explorer (ShellExecute "open" "iexplore.exe"
// with the address as its parameters). False only when the shell reports that
// the browser was not found; the start-up ignores the result either way.
bool OpenInBrowser(std::string_view address);
// The three pages, in their order (nothing is reported when one fails), from
// the calling thread's message loop, one page per turn when nothing else
// waits (rt::RunWhenIdle), so that neither the window nor the player waits
// for the browser: each ShellExecute starts a process, about
// 70 ms under Wine. The pages still open one after the other in their order;
// the caller goes on at once.
void OpenStartWebPagesWhenIdle();
