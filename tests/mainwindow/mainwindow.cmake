# SPDX-License-Identifier: GPL-3.0-or-later
set(lapsor_mainwindow_test_libs lapsor_mainwindow lapsor_test_support)
foreach(t documento ventana tick acciones totales comandos orden entrada final)
  lapsor_add_test(NAME tst_frmmain_${t}
                  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmmain_${t}.cpp
                  LIBS ${lapsor_mainwindow_test_libs})
  target_include_directories(tst_frmmain_${t} PRIVATE ${CMAKE_CURRENT_LIST_DIR}
                             ${PROJECT_SOURCE_DIR}/tests/support)
endforeach()

# Command words from outside the window (-orden, ActivateAction).
lapsor_add_test(NAME tst_ordenexterna SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ordenexterna.cpp
                LIBS ${lapsor_mainwindow_test_libs})
target_include_directories(tst_ordenexterna PRIVATE ${CMAKE_CURRENT_LIST_DIR}
                           ${PROJECT_SOURCE_DIR}/tests/support)

# The window's room and remembered size; the look of its list at 1x and 2x.
lapsor_add_test(NAME tst_frmmain_tamano
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmmain_tamano.cpp
                LIBS ${lapsor_mainwindow_test_libs})
target_include_directories(tst_frmmain_tamano PRIVATE ${CMAKE_CURRENT_LIST_DIR}
                           ${PROJECT_SOURCE_DIR}/tests/support)
include(${PROJECT_SOURCE_DIR}/tests/support/pixeltest.cmake)
lapsor_add_pixel_test(NAME tst_frmmain_apariencia
                      SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmmain_apariencia.cpp
                      LIBS ${lapsor_mainwindow_test_libs})
foreach(variant "" "_dpr2")
  target_include_directories(tst_frmmain_apariencia${variant} PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endforeach()

# The real window on a chosen palette, for looking at it; not a test, not installed.
add_executable(ventana_demo ${CMAKE_CURRENT_LIST_DIR}/ventana_demo.cpp)
target_link_libraries(ventana_demo PRIVATE lapsor_mainwindow lapsor_warnings)

# A desktop of two screens, which the offscreen platform builds from a file.
lapsor_add_test(NAME tst_frmmain_pantallas
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmmain_pantallas.cpp
                LIBS ${lapsor_mainwindow_test_libs}
                ENV QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/data/dos_pantallas.json)
target_include_directories(tst_frmmain_pantallas PRIVATE ${CMAKE_CURRENT_LIST_DIR}
                           ${PROJECT_SOURCE_DIR}/tests/support)

# The window as screen readers read it.
lapsor_add_test(NAME tst_frmmain_accesible
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmmain_accesible.cpp
                LIBS ${lapsor_mainwindow_test_libs})
target_include_directories(tst_frmmain_accesible PRIVATE ${CMAKE_CURRENT_LIST_DIR}
                           ${PROJECT_SOURCE_DIR}/tests/support)

# The wake plan alone, without a window.
lapsor_add_test(NAME tst_plandespertar SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_plandespertar.cpp
                LIBS ${lapsor_mainwindow_test_libs})
target_include_directories(tst_plandespertar PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
