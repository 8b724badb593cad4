# SPDX-License-Identifier: GPL-3.0-or-later
# The interface thread's punctuality while the disk is busy (bench/disco_ocupado.sh).
if(TARGET lapsor_test_support)
  add_executable(disco_ocupado ${CMAKE_CURRENT_LIST_DIR}/disco_ocupado.cpp)
  target_link_libraries(disco_ocupado PRIVATE lapsor_core lapsor_test_support lapsor_warnings)
endif()
