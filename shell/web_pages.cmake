# The three web pages opened at every start and the blog named on the home
# page are settings of the build, so a release can point them at the real
# pages without touching the code:
#   cmake -DKELDRA_START_PAGE_1=... -DKELDRA_START_PAGE_2=... -DKELDRA_BLOG_ADDRESS=...
# The defaults are placeholders on reserved example domains.
set(KELDRA_START_PAGE_1 "https://example.com/keldra/group-1" CACHE STRING "First page opened at start: the first player group's join page")
set(KELDRA_START_PAGE_2 "https://example.com/keldra/group-2" CACHE STRING "Second page opened at start: the second player group's join page")
set(KELDRA_BLOG_ADDRESS "https://example.org/keldra/blog" CACHE STRING "Third page opened at start, and the blog named on the home page")

# Each address is handed to the browser as its command line, so it must be a
# plain http(s) address: no space, quote or backslash that could split it
# into further arguments, and nothing that would break the C string it
# becomes.
foreach(_page KELDRA_START_PAGE_1 KELDRA_START_PAGE_2 KELDRA_BLOG_ADDRESS)
  if(NOT "${${_page}}" MATCHES "^https?://[A-Za-z0-9._~:/?#@!$&'()*+,=%-]+$")
    message(FATAL_ERROR "${_page} must be an http:// or https:// address of URL characters only (no spaces, quotes, backslashes or semicolons): '${${_page}}'")
  endif()
endforeach()

set(SHELL_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/web_pages_settings.h.in ${SHELL_GENERATED_DIR}/shell/web_pages_settings.h @ONLY)
list(APPEND SHELL_WIN32_SOURCES web_pages.cpp)
