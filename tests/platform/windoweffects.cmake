# SPDX-License-Identifier: GPL-3.0-or-later
lapsor_add_test(NAME tst_windoweffects
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_windoweffects.cpp
  LIBS lapsor_platform)
