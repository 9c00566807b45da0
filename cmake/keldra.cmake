# Project-wide compile settings and the helpers that define our targets.

# Sources are UTF-8, and so are plain narrow literals (ASCII in practice).
# The program's texts are GBK (code page 936) at run time: every literal with
# a character beyond ASCII is written "..."_gbk (platform/gbk_literal.h),
# which any C++20 compiler turns into GBK bytes, so the logic builds with
# clang (for fuzzing) as well as with GCC. scripts/check-literals.py keeps
# every such literal marked.
set(KELDRA_CXX_FLAGS -finput-charset=UTF-8 -Wall -Wextra -Wno-unused-parameter)

# The table behind "..."_gbk, made at configure time.
set(KELDRA_GENERATED ${CMAKE_BINARY_DIR}/generated)
if(NOT EXISTS ${KELDRA_GENERATED}/gbk_table.inc OR ${PROJECT_SOURCE_DIR}/platform/make_gbk_table.py IS_NEWER_THAN ${KELDRA_GENERATED}/gbk_table.inc)
  file(MAKE_DIRECTORY ${KELDRA_GENERATED})
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/platform/make_gbk_table.py ${KELDRA_GENERATED}/gbk_table.inc
                  RESULT_VARIABLE _gbk_table_result)
  if(NOT _gbk_table_result EQUAL 0)
    message(FATAL_ERROR "could not make the GBK table")
  endif()
endif()
# The native build runs its tests under the sanitizers; a benchmark build
# turns them off (-DKELDRA_SANITIZERS=OFF) to time optimised code.
option(KELDRA_SANITIZERS "Native build: AddressSanitizer and UndefinedBehaviorSanitizer" ON)
if(KELDRA_NATIVE AND KELDRA_SANITIZERS)
  set(KELDRA_SANITIZE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
endif()
# The fuzz build instruments every library for libFuzzer's coverage as well;
# its targets link libFuzzer's driver (fuzz/CMakeLists.txt).
if(KELDRA_FUZZ)
  set(KELDRA_SANITIZE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
      -fno-sanitize-recover=undefined)
endif()

function(keldra_defaults target)
  target_compile_options(${target} PRIVATE ${KELDRA_CXX_FLAGS} ${KELDRA_SANITIZE})
  target_link_options(${target} PRIVATE ${KELDRA_SANITIZE})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${KELDRA_GENERATED})
  if(WIN32)
    target_compile_definitions(${target} PRIVATE
      UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
  endif()
endfunction()

# keldra_library(name [LOGIC] SOURCES ... LIBS ...)
# A LOGIC library makes no Win32 call and is also built natively. A library
# without sources is an error, not an empty library: a component whose
# fragment or files went missing must fail the configuration, not build
# green without its code.
function(keldra_library name)
  cmake_parse_arguments(A "LOGIC" "" "SOURCES;LIBS" ${ARGN})
  if(KELDRA_NATIVE AND NOT A_LOGIC)
    return()
  endif()
  if(NOT A_SOURCES)
    message(FATAL_ERROR "keldra_library(${name}): no sources")
  endif()
  add_library(${name} STATIC ${A_SOURCES})
  keldra_defaults(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${KELDRA_GENERATED})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

# keldra_test(name [LOGIC] [DESKTOP] [SERIAL] SOURCES ... LIBS ... [PROPERTIES ...])
# One GoogleTest program; ctest lists each of its tests. DESKTOP tests share
# the display, the keyboard and the mouse, so ctest runs them one at a time.
# SERIAL tests run with no other test beside them: for tests that take the
# whole desktop over (foreground changes, global key and mouse input), which
# windows of test programs running beside them would disturb. (Test programs
# that passed and then seemed to hang until the timeout were another matter:
# the virtual desktop's explorer.exe holding ctest's pipe, which
# scripts/wine-env.sh now prevents by starting it itself.)
# PROPERTIES are further ctest properties of every test (for instance
# FIXTURES_REQUIRED of a server the tests need).
function(keldra_test name)
  cmake_parse_arguments(A "LOGIC;DESKTOP;SERIAL" "TIMEOUT" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  if(KELDRA_NATIVE AND NOT A_LOGIC)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  keldra_defaults(${name})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest_main)
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  set(props LABELS "${name}" TIMEOUT ${A_TIMEOUT})
  if(A_DESKTOP)
    list(APPEND props RESOURCE_LOCK desktop)
  endif()
  list(APPEND props ${A_PROPERTIES})
  if(A_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  if(KELDRA_RUN_TESTS)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         PROPERTIES ${props})
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/subdirectories.cmake)

# keldra_system_library(VAR name)
# Sets VAR to what a component links for the Windows library `name`. On
# x86_64 that is a delay-import library for the libraries the program needs
# only after its window has shown, or only for some features (the common
# controls, whose windows are made once the window has shown; sockets for
# downloads, GDI+ for pictures other than GIFs, the shell for the tray icon
# and the start pages, COM): under Wine each imported library is loaded and
# started before the program's first line, which the player waits for. The
# 32-bit build, which is only compiled here, imports them as usual.
set(KELDRA_DELAYED_LIBRARIES comctl32 gdiplus ole32 shell32 shlwapi ws2_32)
function(keldra_system_library var name)
  if(KELDRA_NATIVE OR NOT CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64" OR NOT name IN_LIST KELDRA_DELAYED_LIBRARIES)
    set(${var} ${name} PARENT_SCOPE)
    return()
  endif()
  if(NOT TARGET delayed_${name})
    find_program(KELDRA_DLLTOOL NAMES ${TOOLCHAIN_PREFIX}-dlltool REQUIRED)
    find_program(KELDRA_NM NAMES ${TOOLCHAIN_PREFIX}-nm REQUIRED)
    find_file(implib_${name} lib${name}.a PATHS /usr/${TOOLCHAIN_PREFIX}/lib NO_DEFAULT_PATH REQUIRED)
    set(out ${CMAKE_BINARY_DIR}/delayed/lib${name}_delayed.a)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/delayed
      COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/delay_library.sh ${KELDRA_NM} ${KELDRA_DLLTOOL} ${implib_${name}}
              ${name}.dll ${out}
      DEPENDS ${PROJECT_SOURCE_DIR}/cmake/delay_library.sh ${implib_${name}}
      COMMENT "Delay-import library for ${name}.dll")
    add_custom_target(delayed_${name}_library DEPENDS ${out})
    add_library(delayed_${name} STATIC IMPORTED GLOBAL)
    set_target_properties(delayed_${name} PROPERTIES IMPORTED_LOCATION ${out})
    add_dependencies(delayed_${name} delayed_${name}_library)
  endif()
  # The import library after it still gives what is not a function (GDI+'s
  # GUIDs, for instance); its functions are already taken from the first.
  set(${var} delayed_${name} ${name} PARENT_SCOPE)
endfunction()
