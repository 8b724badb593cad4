# SPDX-License-Identifier: GPL-3.0-or-later
lapsor_add_test(NAME tst_wallclock SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_wallclock.cpp
                LIBS lapsor_platform lapsor_test_support)
