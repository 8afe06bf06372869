# Another Linux target built with Debian's cross compilers for TOUR_CROSS_TRIPLE, with the
# libraries scripts/cross-deps builds (under TOUR_CROSS_PREFIX), linked statically so that the
# programs and tests run without that target's shared libraries: natively where the processor
# runs the target's code, else under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${TOUR_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${TOUR_CROSS_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${TOUR_CROSS_TRIPLE})
if(TOUR_CROSS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${TOUR_CROSS_PREFIX})
  list(APPEND CMAKE_PREFIX_PATH ${TOUR_CROSS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
