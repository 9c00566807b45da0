// The web pages the program opens at every start, in this order: the join
// pages of the two player groups on the messenger service, then the blog where
// each new version is announced. The home page's welcome text names the blog.
// They are placeholders on a reserved example domain until real pages exist.
#pragma once
#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 3> StartWebPages = {
    "https://example.com/keldra/group-1",
    "https://example.com/keldra/group-2",
    "https://example.org/keldra/blog",
};

inline constexpr std::string_view BlogAddress = StartWebPages[2];
