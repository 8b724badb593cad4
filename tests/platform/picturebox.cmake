lapsor_add_test(NAME tst_picturebox
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_picturebox.cpp
                LIBS lapsor_platform)
target_include_directories(tst_picturebox PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
# The same checks on a high-DPI screen: every logical pixel is 2 x 2 device pixels.
lapsor_add_test(NAME tst_picturebox_dpr2
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_picturebox.cpp
                LIBS lapsor_platform
                ENV QT_ENABLE_HIGHDPI_SCALING=1 QT_SCALE_FACTOR=2)
target_include_directories(tst_picturebox_dpr2 PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
lapsor_add_test(NAME tst_vscrollbar
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_vscrollbar.cpp
                LIBS lapsor_platform)
lapsor_add_test(NAME tst_fonts
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_fonts.cpp
                LIBS lapsor_platform)
