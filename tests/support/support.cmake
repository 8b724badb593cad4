# SPDX-License-Identifier: GPL-3.0-or-later
# Header-only helpers shared by the tests, a fake tick counter and a sound
# recorder among them, included as "tests/support/…"; lapsor_test_support
# links what they use.
add_library(lapsor_test_support INTERFACE)
target_link_libraries(lapsor_test_support INTERFACE lapsor_tick)
