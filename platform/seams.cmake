# Seams of the script page's routines: the process heap (HeapAlloc, lstrlenA)
# and the COM start-up of a thread (CoInitialize, CoUninitialize).
if(KELDRA_NATIVE)
  list(APPEND PLATFORM_LOGIC_SOURCES process_heap_native.cpp com_apartment_native.cpp)
else()
  list(APPEND PLATFORM_LOGIC_SOURCES process_heap_win32.cpp com_apartment_win32.cpp)
  keldra_system_library(ole32_library ole32)
  list(APPEND PLATFORM_LOGIC_LIBS ${ole32_library})
endif()
