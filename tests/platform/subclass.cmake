# SPDX-License-Identifier: GPL-3.0-or-later
lapsor_add_test(NAME tst_subclass SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_subclass.cpp
                LIBS lapsor_platform)
