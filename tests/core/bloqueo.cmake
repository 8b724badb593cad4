# SPDX-License-Identifier: GPL-3.0-or-later
lapsor_add_test(NAME tst_bloqueo SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_bloqueo.cpp LIBS lapsor_core)
