# SPDX-License-Identifier: GPL-3.0-or-later
set(lapsor_mainwindow_test_libs lapsor_mainwindow lapsor_test_support)
foreach(t document window tick actions totals commands sort input final)
  lapsor_add_test(NAME tst_frmmain_${t}
                  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmmain_${t}.cpp
                  LIBS ${lapsor_mainwindow_test_libs})
endforeach()

# Command words from outside the window (-orden, ActivateAction).
lapsor_add_test(NAME tst_ordenexterna SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ordenexterna.cpp
                LIBS ${lapsor_mainwindow_test_libs})

# The window's room and remembered size; the look of its list at 1x and 2x.
lapsor_add_test(NAME tst_frmmain_tamano
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmmain_tamano.cpp
                LIBS ${lapsor_mainwindow_test_libs})
include(${PROJECT_SOURCE_DIR}/tests/support/pixeltest.cmake)
lapsor_add_pixel_test(NAME tst_frmmain_apariencia
                      SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmmain_apariencia.cpp
                      LIBS ${lapsor_mainwindow_test_libs})

# The real window on a chosen palette, for looking at it; not a test, not installed.
add_executable(ventana_demo ${CMAKE_CURRENT_LIST_DIR}/ventana_demo.cpp)
target_link_libraries(ventana_demo PRIVATE lapsor_mainwindow lapsor_warnings)

# A desktop of two screens, which the offscreen platform builds from a file.
lapsor_add_test(NAME tst_frmmain_pantallas
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmmain_pantallas.cpp
                LIBS ${lapsor_mainwindow_test_libs}
                ENV QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/data/dos_pantallas.json)

# The window as screen readers read it.
lapsor_add_test(NAME tst_frmmain_access
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmmain_access.cpp
                LIBS ${lapsor_mainwindow_test_libs})

# The wake plan alone, without a window.
lapsor_add_test(NAME tst_plandespertar SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_plandespertar.cpp
                LIBS ${lapsor_mainwindow_test_libs})
