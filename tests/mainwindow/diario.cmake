# SPDX-License-Identifier: GPL-3.0-or-later
# The running-state journal seen from the window.
lapsor_add_test(NAME tst_frmmain_diario SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmmain_diario.cpp
                LIBS lapsor_mainwindow lapsor_test_support)
