# SPDX-License-Identifier: GPL-3.0-or-later
lapsor_add_test(NAME tst_vidadocumento SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_vidadocumento.cpp
                LIBS lapsor_core lapsor_test_support)
