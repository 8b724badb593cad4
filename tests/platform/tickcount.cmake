# SPDX-License-Identifier: GPL-3.0-or-later
lapsor_add_test(NAME tst_tickcount SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tickcount.cpp
                LIBS lapsor_tick lapsor_test_support)
