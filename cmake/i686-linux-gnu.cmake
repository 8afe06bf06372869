# 32-bit x86 (scripts/test cross): runs natively on an x86-64 machine. The build's own steps
# that run a program of the build (the data pack, the test lists) run it directly.
set(TOUR_CROSS_TRIPLE i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_CROSSCOMPILING_EMULATOR env)
include(${CMAKE_CURRENT_LIST_DIR}/CrossLinux.cmake)
