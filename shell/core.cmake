# Entry, program-wide state, main window.
list(APPEND SHELL_LOGIC_SOURCES trace.cpp)
list(APPEND SHELL_WIN32_SOURCES globals.cpp program.cpp main_window.cpp pages.cpp)
