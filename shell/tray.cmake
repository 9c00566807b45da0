# The tray icon: the ICO directory and the record's text cutting are logic
# (the ICO parser takes bytes from anywhere and is tested natively under the
# sanitizers); the module itself talks to the shell.
list(APPEND SHELL_LOGIC_SOURCES ico_file.cpp tray_text.cpp)
list(APPEND SHELL_WIN32_SOURCES tray_icon.cpp home_page.cpp)
