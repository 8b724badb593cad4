# SPDX-License-Identifier: GPL-3.0-or-later
lapsor_add_test(NAME tst_globales SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_globales.cpp
                LIBS lapsor_core)
