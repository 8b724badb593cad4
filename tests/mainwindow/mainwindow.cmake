set(lapsor_mainwindow_test_libs lapsor_mainwindow lapsor_test_support)
foreach(t documento ventana tick acciones totales comandos orden entrada final)
  lapsor_add_test(NAME tst_frmmain_${t}
                  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmmain_${t}.cpp
                  LIBS ${lapsor_mainwindow_test_libs})
  target_include_directories(tst_frmmain_${t} PRIVATE ${CMAKE_CURRENT_LIST_DIR}
                             ${PROJECT_SOURCE_DIR}/tests/support)
endforeach()
