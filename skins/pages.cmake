# The two skin pages on the main window: lists, HUD install and restore, map
# downloads.
list(APPEND SKINS_WIN32_SOURCES
  skin_lists.cpp
  hud_page.cpp
  map_page.cpp)
