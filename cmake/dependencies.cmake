# Installed dependencies (scripts/setup.sh): GoogleTest from Debian's source,
# Boost headers, zlib (libz-mingw-w64-dev for Windows, zlib1g-dev for the
# host) and minizip, which is compiled from contrib/minizip of Debian's zlib
# source package.

set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

# Boost is header-only for what we use. The cross compiler must not see
# /usr/include as a whole, so it gets a folder that holds only boost.
set(KELDRA_BOOST_INCLUDE ${CMAKE_BINARY_DIR}/boost-include)
file(MAKE_DIRECTORY ${KELDRA_BOOST_INCLUDE})
if(NOT EXISTS ${KELDRA_BOOST_INCLUDE}/boost)
  file(CREATE_LINK /usr/include/boost ${KELDRA_BOOST_INCLUDE}/boost SYMBOLIC)
endif()
add_library(keldra_boost INTERFACE)
target_include_directories(keldra_boost SYSTEM INTERFACE ${KELDRA_BOOST_INCLUDE})

# minizip's unzip, compiled from contrib/minizip of Debian's zlib source,
# against the installed zlib: MinGW's static libz.a for Windows, the host's
# zlib (zlib1g-dev) for the native build, where it is compiled with the
# sanitizers like the logic that calls it.
set(KELDRA_DEPS "/opt/keldra-deps" CACHE PATH "Where scripts/setup.sh puts sources")
file(GLOB _minizip_dirs "${KELDRA_DEPS}/zlib/zlib-*/contrib/minizip")
list(GET _minizip_dirs 0 _minizip_default)
set(MINIZIP_SOURCE_DIR "${_minizip_default}" CACHE PATH "contrib/minizip of Debian's zlib source")
if(NOT EXISTS "${MINIZIP_SOURCE_DIR}/unzip.c")
  message(FATAL_ERROR "minizip source not found; run scripts/setup.sh")
endif()
if(WIN32)
  find_library(KELDRA_ZLIB NAMES libz.a z REQUIRED)
  find_path(KELDRA_ZLIB_INCLUDE zlib.h REQUIRED)
  add_library(minizip STATIC
    ${MINIZIP_SOURCE_DIR}/unzip.c
    ${MINIZIP_SOURCE_DIR}/ioapi.c
    ${MINIZIP_SOURCE_DIR}/iowin32.c)
  target_include_directories(minizip SYSTEM PUBLIC ${MINIZIP_SOURCE_DIR} ${KELDRA_ZLIB_INCLUDE})
  target_link_libraries(minizip PUBLIC ${KELDRA_ZLIB})
else()
  find_package(ZLIB REQUIRED)
  add_library(minizip STATIC ${MINIZIP_SOURCE_DIR}/unzip.c ${MINIZIP_SOURCE_DIR}/ioapi.c)
  target_include_directories(minizip SYSTEM PUBLIC ${MINIZIP_SOURCE_DIR})
  target_link_libraries(minizip PUBLIC ZLIB::ZLIB)
  target_compile_options(minizip PRIVATE ${KELDRA_SANITIZE})
endif()
target_compile_definitions(minizip PRIVATE NOCRYPT NOUNCRYPT)
target_compile_options(minizip PRIVATE -w)
