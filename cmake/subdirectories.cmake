# keldra_subdirectories(folder...)
# Adds the listed folders of the current source folder, each of which must
# hold a CMakeLists.txt. The list is explicit so that a folder renamed or
# missing fails the configuration instead of dropping its tests; a folder on
# disk that the list leaves out fails it too, so a new one cannot be
# forgotten either.
function(keldra_subdirectories)
  foreach(d ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${d}: listed, but it has no CMakeLists.txt")
    endif()
  endforeach()
  file(GLOB _on_disk RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(f ${_on_disk})
    get_filename_component(d ${f} DIRECTORY)
    if(NOT d IN_LIST ARGN)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${d} has a CMakeLists.txt but is not listed in ${CMAKE_CURRENT_LIST_FILE}")
    endif()
  endforeach()
  foreach(d ${ARGN})
    add_subdirectory(${d})
  endforeach()
endfunction()
