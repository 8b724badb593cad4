# SPDX-License-Identifier: GPL-3.0-or-later
# A bare Qt window counting five seconds apart: the baseline of bench/ktimer.sh.
add_executable(cinco_base ${CMAKE_CURRENT_LIST_DIR}/cinco_base.cpp)
target_link_libraries(cinco_base PRIVATE Qt6::Widgets lapsor_warnings)
