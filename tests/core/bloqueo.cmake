# SPDX-License-Identifier: GPL-3.0-or-later
lapsor_add_test(NAME tst_bloqueodocumento SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_bloqueodocumento.cpp LIBS lapsor_core)
