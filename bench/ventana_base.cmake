# SPDX-License-Identifier: GPL-3.0-or-later
# A bare Qt window with a ten-row list: the start-up baseline of bench/process.sh.
add_executable(ventana_base ${CMAKE_CURRENT_LIST_DIR}/ventana_base.cpp)
target_link_libraries(ventana_base PRIVATE Qt6::Widgets lapsor_warnings)
