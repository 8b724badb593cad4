# SPDX-License-Identifier: GPL-3.0-or-later
# Exec to the first frame of several programs in turns, for bench/process.sh (X11).
pkg_check_modules(BENCH_XCB_DAMAGE IMPORTED_TARGET xcb xcb-damage)
if(BENCH_XCB_DAMAGE_FOUND)
  add_executable(arranque ${CMAKE_CURRENT_LIST_DIR}/arranque.cpp)
  target_link_libraries(arranque PRIVATE PkgConfig::BENCH_XCB_DAMAGE lapsor_warnings)
endif()
