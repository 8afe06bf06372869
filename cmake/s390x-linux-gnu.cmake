# 64-bit big-endian IBM Z (scripts/test cross): runs under qemu-user.
set(TOUR_CROSS_TRIPLE s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x-static)
include(${CMAKE_CURRENT_LIST_DIR}/CrossLinux.cmake)
