# A window with the main window's bar, for looking at it; not a test, not installed.
add_executable(bar_demo ${CMAKE_CURRENT_LIST_DIR}/bar_demo.cpp)
target_link_libraries(bar_demo PRIVATE lapsor_commandbar)
