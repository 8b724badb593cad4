# SPDX-License-Identifier: GPL-3.0-or-later
lapsor_add_bench(bench_list ${CMAKE_CURRENT_LIST_DIR}/bench_list.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/AllocationCounter.cpp)
target_link_libraries(bench_list PRIVATE lapsor_list)
