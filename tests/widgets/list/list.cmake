# SPDX-License-Identifier: GPL-3.0-or-later
include(${PROJECT_SOURCE_DIR}/tests/support/pixeltest.cmake)

lapsor_add_test(NAME tst_cownerdrawnlist
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cownerdrawnlist.cpp
                LIBS lapsor_list)
lapsor_add_pixel_test(NAME tst_cflexbar
                      SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cflexbar.cpp
                      LIBS lapsor_list)
lapsor_add_pixel_test(NAME tst_cownerdrawngrid
                      SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cownerdrawngrid.cpp
                      LIBS lapsor_list)

# A window to look at the grid on a desktop; built, never installed, not a test.
add_executable(grid_demo ${CMAKE_CURRENT_LIST_DIR}/grid_demo.cpp)
target_link_libraries(grid_demo PRIVATE lapsor_list lapsor_warnings)
lapsor_add_pixel_test(NAME tst_cfocusmark
                      SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cfocusmark.cpp
                      LIBS lapsor_list)
lapsor_add_test(NAME tst_cgridaccessibility
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cgridaccessibility.cpp
                LIBS lapsor_list lapsor_test_support)
