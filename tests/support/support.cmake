# SPDX-License-Identifier: GPL-3.0-or-later
# Header-only helpers shared by the tests: a fake tick counter and a sound
# recorder. Link lapsor_test_support to get them on the include path.
add_library(lapsor_test_support INTERFACE)
target_include_directories(lapsor_test_support INTERFACE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(lapsor_test_support INTERFACE lapsor_tick)
