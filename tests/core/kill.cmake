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
