# Combo options and heroes of the hero-combo page: constant tables, and the
# one player of their sequences.
list(APPEND INPUT_LOGIC_SOURCES
  combo_table.cpp
  combo_player.cpp
  hero_table.cpp)
