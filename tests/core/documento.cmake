# SPDX-License-Identifier: GPL-3.0-or-later
lapsor_add_test(NAME tst_documento SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_documento.cpp
                LIBS lapsor_core)

# Every test of this folder but the kill test (a thousand child processes) also
# runs under valgrind (scripts/test, ctest -L valgrind). The label is set once
# the whole folder is registered, so a test added here later gets it as well.
set(lapsor_valgrind_folder ${CMAKE_CURRENT_LIST_DIR})
function(lapsor_label_for_valgrind)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(t IN LISTS tests)
    if(t STREQUAL "tst_documento_kill" OR NOT TARGET ${t})
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    foreach(s IN LISTS sources)
      string(FIND "${s}" "${lapsor_valgrind_folder}/" at)
      if(at EQUAL 0)
        set_property(TEST ${t} APPEND PROPERTY LABELS valgrind)
        break()
      endif()
    endforeach()
  endforeach()
endfunction()
# A deferred call reads its arguments when it runs, hence the variable above.
cmake_language(DEFER CALL lapsor_label_for_valgrind)

# What permissions forbid, as the user nobody when the suite runs as root.
lapsor_add_test(NAME tst_documento_usuario
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_documento_usuario.cpp LIBS lapsor_core)
add_test(NAME tst_documento_como_usuario
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/como_usuario.sh $<TARGET_FILE:tst_documento_usuario>)
get_test_property(tst_documento_usuario ENVIRONMENT lapsor_env_usuario)
set_tests_properties(tst_documento_como_usuario PROPERTIES ENVIRONMENT "${lapsor_env_usuario}"
                     SKIP_RETURN_CODE 77 TIMEOUT 120)
