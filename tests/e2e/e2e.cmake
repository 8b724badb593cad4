# Tests that run the real program in an X server (the test command provides
# one with xvfb-run); label e2e keeps them out of the headless runs.
add_test(NAME e2e_cuenta_atras
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/cuenta_atras.sh $<TARGET_FILE:lapsor>)
set_tests_properties(e2e_cuenta_atras PROPERTIES LABELS e2e TIMEOUT 90
                     ENVIRONMENT "LANG=C.UTF-8;QT_QPA_PLATFORM=xcb")
