# SPDX-License-Identifier: GPL-3.0-or-later
include(${PROJECT_SOURCE_DIR}/tests/support/pixeltest.cmake)

lapsor_add_pixel_test(NAME tst_picturebox
                      SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_picturebox.cpp
                      LIBS lapsor_platform)
lapsor_add_test(NAME tst_vscrollbar
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_vscrollbar.cpp
                LIBS lapsor_platform)
lapsor_add_test(NAME tst_fonts
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_fonts.cpp
                LIBS lapsor_platform)
lapsor_add_test(NAME tst_translations
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_translations.cpp
                LIBS lapsor_platform)
lapsor_add_test(NAME tst_lineeditaccessibility
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lineeditaccessibility.cpp
                LIBS lapsor_platform)
