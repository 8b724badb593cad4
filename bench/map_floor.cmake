# SPDX-License-Identifier: GPL-3.0-or-later
# The window manager's own time to show a window, for bench/process.sh (X11).
pkg_check_modules(BENCH_XCB IMPORTED_TARGET xcb)
if(BENCH_XCB_FOUND)
  add_executable(map_floor ${CMAKE_CURRENT_LIST_DIR}/map_floor.cpp)
  target_link_libraries(map_floor PRIVATE PkgConfig::BENCH_XCB lapsor_warnings)
endif()
