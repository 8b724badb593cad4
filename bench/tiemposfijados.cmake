# SPDX-License-Identifier: GPL-3.0-or-later
lapsor_add_bench(bench_tiemposfijados ${CMAKE_CURRENT_LIST_DIR}/bench_tiemposfijados.cpp)
target_link_libraries(bench_tiemposfijados PRIVATE lapsor_core)
