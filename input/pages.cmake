# The hero-combo and custom-combo pages on the main window.
list(APPEND INPUT_PAGE_SOURCES
  hero_page.cpp
  script_page.cpp
  script_runner.cpp)
