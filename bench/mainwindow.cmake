# SPDX-License-Identifier: GPL-3.0-or-later
lapsor_add_bench(bench_mainwindow ${CMAKE_CURRENT_LIST_DIR}/bench_mainwindow.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/AllocationCounter.cpp)
target_link_libraries(bench_mainwindow PRIVATE lapsor_mainwindow)
