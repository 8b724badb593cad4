# SPDX-License-Identifier: GPL-3.0-or-later
# The warnings every target built from our sources is compiled with, errors in
# a Debug build. A target takes them by linking lapsor_warnings (PRIVATE: they
# are how we build, not something a user of a library inherits); the helpers
# lapsor_add_test and lapsor_add_bench do it for theirs.
add_library(lapsor_warnings INTERFACE)
target_compile_options(lapsor_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual -Werror=return-type
  -Werror=switch
  $<$<CXX_COMPILER_ID:GNU>:-Wsuggest-override>
  $<$<CONFIG:Debug>:-Werror>)

# Stops the configure at a target of ours that compiles without the warnings,
# which would otherwise build quietly with a fault the others would report.
function(lapsor_check_warnings dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(NOT "lapsor_warnings" IN_LIST libs)
      message(FATAL_ERROR "${t} is compiled without our warnings: add\n"
                          "  target_link_libraries(${t} PRIVATE lapsor_warnings)")
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d IN LISTS subdirs)
    lapsor_check_warnings(${d})
  endforeach()
endfunction()
