# SPDX-License-Identifier: GPL-3.0-or-later
# The application interface on a private session bus (desktopnotification.cmake
# writes its configuration).
lapsor_add_test(NAME tst_applicationbus SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_applicationbus.cpp
                LIBS lapsor_platform Qt6::DBus)
target_compile_definitions(tst_applicationbus PRIVATE LAPSOR_TEST_BUS_CONF="${LAPSOR_PRIVATE_BUS_CONF}")
set_tests_properties(tst_applicationbus PROPERTIES TIMEOUT 60)
