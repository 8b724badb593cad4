# SPDX-License-Identifier: GPL-3.0-or-later
lapsor_add_test(NAME tst_diario SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_diario.cpp
                LIBS lapsor_core)
target_include_directories(tst_diario PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
