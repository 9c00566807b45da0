# The script page's library: text routines, regular expressions, the command
# interpreter. No Win32 call; the heap and COM start-up go through platform/.
list(APPEND INPUT_LOGIC_SOURCES
  text_routines.cpp
  regex_pattern.cpp
  regex_object.cpp
  command_interpreter.cpp)
# The script page's texts and files, and the script's three commands over the
# input seam.
list(APPEND INPUT_LOGIC_SOURCES
  script_file.cpp
  script_commands.cpp)
