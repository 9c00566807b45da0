# Hotkey table and poll, key and mouse synthesis with precise delays, key
# names, the combos' thread entries, and the key boxes of the custom-combo page.
list(APPEND INPUT_LOGIC_SOURCES
  hotkey_table.cpp
  resolution_holds.cpp
  key_names.cpp
  synthesis_tables.cpp)
list(APPEND INPUT_SYSTEM_SOURCES
  hotkeys.cpp
  key_synthesis.cpp
  precise_delay.cpp
  timer_resolution.cpp
  system_input.cpp
  combo_entries.cpp)
list(APPEND INPUT_PAGE_SOURCES
  key_boxes.cpp)
