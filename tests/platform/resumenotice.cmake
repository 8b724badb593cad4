# SPDX-License-Identifier: GPL-3.0-or-later
# The resume notice against a login manager of the test's own, on a private
# bus that stands in for the system bus (its configuration is the one the
# notification test writes).
lapsor_add_test(NAME tst_resumenotice SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_resumenotice.cpp
                LIBS lapsor_platform Qt6::DBus)
target_compile_definitions(tst_resumenotice PRIVATE
  LAPSOR_TEST_BUS_CONF="${CMAKE_BINARY_DIR}/tests/private_bus.conf")
set_tests_properties(tst_resumenotice PROPERTIES TIMEOUT 60)
