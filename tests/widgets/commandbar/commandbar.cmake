# SPDX-License-Identifier: GPL-3.0-or-later
# A window with the main window's bar, for looking at it; not a test, not installed.
add_executable(bar_demo ${CMAKE_CURRENT_LIST_DIR}/bar_demo.cpp)
target_link_libraries(bar_demo PRIVATE lapsor_commandbar lapsor_warnings)

lapsor_add_test(NAME tst_cmousetrack SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cmousetrack.cpp
                LIBS lapsor_commandbar)

lapsor_add_test(NAME tst_cvistabarpanel SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cvistabarpanel.cpp
                ${CMAKE_CURRENT_LIST_DIR}/BarFixture.h LIBS lapsor_commandbar)

lapsor_add_test(NAME tst_cvistabar SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cvistabar.cpp
                ${CMAKE_CURRENT_LIST_DIR}/BarFixture.h LIBS lapsor_commandbar)

lapsor_add_test(NAME tst_frmres SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmres.cpp
                ${CMAKE_CURRENT_LIST_DIR}/BarFixture.h LIBS lapsor_commandbar)
# The hand-written scalable icon is checked against the drawn one where Qt SVG is there.
find_package(Qt6 QUIET COMPONENTS Svg)
target_compile_definitions(tst_frmres PRIVATE LAPSOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
if(TARGET Qt6::Svg)
  target_link_libraries(tst_frmres PRIVATE Qt6::Svg)
  target_compile_definitions(tst_frmres PRIVATE LAPSOR_HAVE_SVG)
endif()

lapsor_add_test(NAME tst_cvistabar_hidpi SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cvistabar_hidpi.cpp
                ${CMAKE_CURRENT_LIST_DIR}/BarFixture.h LIBS lapsor_commandbar
                ENV QT_ENABLE_HIGHDPI_SCALING=1 QT_SCALE_FACTOR=2)

lapsor_add_test(NAME tst_cvistabar_keyboard
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cvistabar_keyboard.cpp
                ${CMAKE_CURRENT_LIST_DIR}/BarFixture.h LIBS lapsor_commandbar)
lapsor_add_test(NAME tst_cbaraccessibility
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cbaraccessibility.cpp
                ${CMAKE_CURRENT_LIST_DIR}/BarFixture.h LIBS lapsor_commandbar)
