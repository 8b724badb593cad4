# SPDX-License-Identifier: GPL-3.0-or-later
include_guard(GLOBAL)

# lapsor_add_pixel_test(NAME name SOURCES ... LIBS ...)
# A test that reads a surface's pixels, registered twice: as NAME on a plain
# screen and as NAME_dpr2 on one with two device pixels to the logical pixel,
# where a blurred or half-pixel edge shows.
function(lapsor_add_pixel_test)
  cmake_parse_arguments(P "" "NAME" "SOURCES;LIBS" ${ARGN})
  foreach(variant "" "_dpr2")
    set(env "")
    if(variant STREQUAL "_dpr2")
      set(env QT_ENABLE_HIGHDPI_SCALING=1 QT_SCALE_FACTOR=2)
    endif()
    lapsor_add_test(NAME ${P_NAME}${variant} SOURCES ${P_SOURCES} LIBS ${P_LIBS} ENV ${env})
  endforeach()
endfunction()
