# The libraries the Windows build links, built once into the build tree from Debian's own
# source packages (scripts/windows-deps keeps a stamp per package version).
set(TOUR_WINDOWS_DEPS ${CMAKE_BINARY_DIR}/deps)
execute_process(
  COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/windows-deps ${TOUR_WINDOWS_DEPS}
  RESULT_VARIABLE tour_windows_deps_status)
if(NOT tour_windows_deps_status EQUAL 0)
  message(FATAL_ERROR "The Windows libraries could not be built (scripts/windows-deps)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${TOUR_WINDOWS_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${TOUR_WINDOWS_DEPS})
