# The skin tables and the game folder: data and one text, no Win32 call.
list(APPEND SKINS_LOGIC_SOURCES
  skin_tables.cpp
  game_folder.cpp)
