# The registry class. Its pure parts (key paths, value conversions) are
# logic; the class itself calls the registry. The shell links keldra_registry;
# the registry's own tests need none of the rest of the shell.
keldra_library(keldra_registry_logic LOGIC SOURCES ${CMAKE_CURRENT_LIST_DIR}/registry_path.cpp)
keldra_library(keldra_registry SOURCES ${CMAKE_CURRENT_LIST_DIR}/registry.cpp
  LIBS keldra_registry_logic keldra_runtime keldra_platform_logic advapi32)
