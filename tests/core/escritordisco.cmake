# SPDX-License-Identifier: GPL-3.0-or-later
lapsor_add_test(NAME tst_escritordisco SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_escritordisco.cpp
                LIBS lapsor_core)
