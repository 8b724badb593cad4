# SPDX-License-Identifier: GPL-3.0-or-later
# A child that saves a large document in a loop, and the test that kills it
# with SIGKILL at random moments and checks the document after every kill.
add_executable(lapsor_guardar_en_bucle ${PROJECT_SOURCE_DIR}/tools/GuardarEnBucle.cpp)
target_link_libraries(lapsor_guardar_en_bucle PRIVATE lapsor_core lapsor_warnings)

lapsor_add_test(NAME tst_documento_kill SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_documento_kill.cpp
                LIBS lapsor_core)
target_compile_definitions(tst_documento_kill PRIVATE
                           LAPSOR_GUARDAR_EN_BUCLE="$<TARGET_FILE:lapsor_guardar_en_bucle>")
add_dependencies(tst_documento_kill lapsor_guardar_en_bucle)

# A document's life without a window, killed while another program keeps
# writing the document, also under the question about it.
add_executable(lapsor_vida_hijo ${CMAKE_CURRENT_LIST_DIR}/vida_hijo.cpp)
target_link_libraries(lapsor_vida_hijo PRIVATE lapsor_core lapsor_test_support lapsor_warnings)
target_link_libraries(tst_documento_kill PRIVATE lapsor_test_support)
target_compile_definitions(tst_documento_kill PRIVATE
                           LAPSOR_VIDA_HIJO="$<TARGET_FILE:lapsor_vida_hijo>")
add_dependencies(tst_documento_kill lapsor_vida_hijo)
