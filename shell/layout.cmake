# The main window's layout and the page sets that page switching uses.
list(APPEND SHELL_LOGIC_SOURCES
  page_sets.cpp
  main_window_layout.cpp)
