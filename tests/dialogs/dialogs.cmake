# SPDX-License-Identifier: GPL-3.0-or-later
foreach(t mhojas msgboxplus frmeditalapsor frmnotify dialogosreales)
  lapsor_add_test(NAME tst_${t}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_${t}.cpp
    LIBS lapsor_dialogs)
endforeach()

# A stand-in main window to look at the dialogs under a real window manager.
add_executable(dialog_demo ${CMAKE_CURRENT_LIST_DIR}/dialog_demo.cpp)
target_link_libraries(dialog_demo PRIVATE lapsor_dialogs lapsor_warnings)

# The dialogs' pixels at 1x and 2x.
include(${PROJECT_SOURCE_DIR}/tests/support/pixeltest.cmake)
lapsor_add_pixel_test(NAME tst_apariencia_dialogos
                      SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_apariencia_dialogos.cpp
                      LIBS lapsor_dialogs)

# What the dialogs give screen readers.
lapsor_add_test(NAME tst_descripcion_accesible
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_descripcion_accesible.cpp
  LIBS lapsor_dialogs)
