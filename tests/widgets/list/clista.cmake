# SPDX-License-Identifier: GPL-3.0-or-later
lapsor_add_test(NAME tst_clista SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_clista.cpp LIBS lapsor_list)
