lapsor_add_test(NAME tst_documento SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_documento.cpp
                LIBS lapsor_core LABELS valgrind)
