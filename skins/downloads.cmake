# The map downloads: task records, what the download window shows, its
# layout (logic); the rows' state, the notifier, the window's handlers and
# the archive list (Win32).
set(KELDRA_MAP_SERVER "http://127.0.0.1:8642/" CACHE STRING
    "The map server's base address (http://, ending in /); the default is the local demo server of scripts/run.sh")
set(KELDRA_FTP_PASSWORD "guest@keldra.test" CACHE STRING
    "The download records' FTP password (member 5); HTTP never sends it")
list(APPEND SKINS_LOGIC_SOURCES
  download_records.cpp
  download_display.cpp
  download_window_layout.cpp)
list(APPEND SKINS_WIN32_SOURCES
  client_zips.cpp
  map_downloads.cpp)
set_source_files_properties(download_records.cpp PROPERTIES COMPILE_DEFINITIONS
  "KELDRA_MAP_SERVER=\"${KELDRA_MAP_SERVER}\";KELDRA_FTP_PASSWORD=\"${KELDRA_FTP_PASSWORD}\"")
