# SPDX-License-Identifier: GPL-3.0-or-later
lapsor_add_test(NAME tst_filefunction SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_filefunction.cpp
                LIBS lapsor_core)
