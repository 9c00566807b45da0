# Combo options and heroes of the hero-combo page: constant tables.
list(APPEND INPUT_LOGIC_SOURCES
  combo_table.cpp
  hero_table.cpp)
