# SPDX-License-Identifier: GPL-3.0-or-later
lapsor_add_bench(bench_documento ${CMAKE_CURRENT_LIST_DIR}/bench_documento.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/AllocationCounter.cpp)
target_link_libraries(bench_documento PRIVATE lapsor_core)
