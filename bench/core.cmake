# SPDX-License-Identifier: GPL-3.0-or-later
lapsor_add_bench(bench_core ${CMAKE_CURRENT_LIST_DIR}/bench_core.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/AllocationCounter.cpp)
target_link_libraries(bench_core PRIVATE lapsor_core)
