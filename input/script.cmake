# The script page's library: text routines, regular expressions, the command
# interpreter. No Win32 call; the heap and COM start-up go through platform/.
list(APPEND INPUT_LOGIC_SOURCES
  text_routines.cpp
  regex_pattern.cpp
  regex_object.cpp
  command_interpreter.cpp)
