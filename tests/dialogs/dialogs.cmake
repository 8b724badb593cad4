# A stand-in main window to look at the dialogs under a real window manager.
add_executable(dialog_demo ${CMAKE_CURRENT_LIST_DIR}/dialog_demo.cpp)
target_link_libraries(dialog_demo PRIVATE lapsor_dialogs)
