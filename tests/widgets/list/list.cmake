lapsor_add_test(NAME tst_cownerdrawnlist
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cownerdrawnlist.cpp
                LIBS lapsor_list)
target_include_directories(tst_cownerdrawnlist PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
foreach(variant "" "_dpr2")
  set(env "")
  if(variant STREQUAL "_dpr2")
    set(env QT_ENABLE_HIGHDPI_SCALING=1 QT_SCALE_FACTOR=2)
  endif()
  lapsor_add_test(NAME tst_cflexbar${variant}
                  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cflexbar.cpp
                  LIBS lapsor_list
                  ENV ${env})
  target_include_directories(tst_cflexbar${variant} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
endforeach()
foreach(variant "" "_dpr2")
  set(env "")
  if(variant STREQUAL "_dpr2")
    set(env QT_ENABLE_HIGHDPI_SCALING=1 QT_SCALE_FACTOR=2)
  endif()
  lapsor_add_test(NAME tst_cownerdrawngrid${variant}
                  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cownerdrawngrid.cpp
                  LIBS lapsor_list
                  ENV ${env})
  target_include_directories(tst_cownerdrawngrid${variant} PRIVATE
                             ${PROJECT_SOURCE_DIR}/tests/support)
endforeach()

# A window to look at the grid on a desktop; built, never installed, not a test.
add_executable(grid_demo ${CMAKE_CURRENT_LIST_DIR}/grid_demo.cpp)
target_include_directories(grid_demo PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
target_link_libraries(grid_demo PRIVATE lapsor_list)
