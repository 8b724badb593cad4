# SPDX-License-Identifier: GPL-3.0-or-later
# lapsor_add_test(NAME name SOURCES ... LIBS ... [LABELS ...] [ENV ...])
# One Qt Test executable registered with CTest, with its environment pinned so
# that a run never depends on the developer's desktop.
function(lapsor_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS} lapsor_warnings)
  target_compile_definitions(${T_NAME} PRIVATE QT_FORCE_ASSERTS
                             LAPSOR_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set(env QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_FONT_DPI=96
          QT_SCALE_FACTOR=1 QT_ENABLE_HIGHDPI_SCALING=0 TZ=UTC
          XDG_CONFIG_HOME=${PROJECT_BINARY_DIR}/tests/config/${T_NAME}
          XDG_STATE_HOME=${PROJECT_BINARY_DIR}/tests/state/${T_NAME}
          XDG_DATA_HOME=${PROJECT_BINARY_DIR}/tests/data-home/${T_NAME} ${T_ENV})
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 120)
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
