# SPDX-License-Identifier: GPL-3.0-or-later
lapsor_add_test(NAME tst_celdafila SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_celdafila.cpp
                LIBS lapsor_core lapsor_list)
