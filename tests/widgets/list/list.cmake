lapsor_add_test(NAME tst_cownerdrawnlist
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cownerdrawnlist.cpp
                LIBS lapsor_list)
target_include_directories(tst_cownerdrawnlist PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
