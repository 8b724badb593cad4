# SPDX-License-Identifier: GPL-3.0-or-later
# A child window with timers running, and the test that kills it with SIGKILL
# and starts the document again.
add_executable(lapsor_diario_hijo ${CMAKE_CURRENT_LIST_DIR}/diario_hijo.cpp)
target_link_libraries(lapsor_diario_hijo PRIVATE lapsor_mainwindow lapsor_test_support lapsor_warnings)

lapsor_add_test(NAME tst_diario_kill SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_diario_kill.cpp
                LIBS lapsor_mainwindow lapsor_test_support)
target_compile_definitions(tst_diario_kill PRIVATE
                           LAPSOR_DIARIO_HIJO="$<TARGET_FILE:lapsor_diario_hijo>")
add_dependencies(tst_diario_kill lapsor_diario_hijo)
