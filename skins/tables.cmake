# The skin tables, the game folder and what the HUD page tells the player:
# data and texts, no Win32 call.
list(APPEND SKINS_LOGIC_SOURCES
  skin_tables.cpp
  hud_outcome.cpp
  game_folder.cpp)
