# SPDX-License-Identifier: GPL-3.0-or-later
lapsor_add_bench(bench_diario ${CMAKE_CURRENT_LIST_DIR}/bench_diario.cpp)
target_link_libraries(bench_diario PRIVATE lapsor_core)
