# SPDX-License-Identifier: GPL-3.0-or-later
# The program as it is installed and packaged. None of these needs a display.

lapsor_add_test(NAME tst_packaging_ayuda SOURCES ${CMAKE_CURRENT_LIST_DIR}/packaging_ayuda.cpp
                LIBS Qt6::Core)
target_compile_definitions(tst_packaging_ayuda PRIVATE
  LAPSOR_BINARIO="$<TARGET_FILE:lapsor>" LAPSOR_VERSION_TEXTO="${PROJECT_VERSION}"
  LAPSOR_MANUAL="${LAPSOR_MANPAGE}")
add_dependencies(tst_packaging_ayuda lapsor)

# The freedesktop files as the desktop's own tools read them; a tool that is
# not installed skips its check.
set(_lapsor_validar ${CMAKE_CURRENT_LIST_DIR}/packaging_validar.sh)
add_test(NAME packaging_desktop_entry
         COMMAND bash ${_lapsor_validar} desktop ${PROJECT_SOURCE_DIR}/packaging/${LAPSOR_APP_ID}.desktop)
add_test(NAME packaging_metainfo COMMAND bash ${_lapsor_validar} metainfo ${LAPSOR_METAINFO})
add_test(NAME packaging_manpage COMMAND bash ${_lapsor_validar} manual ${LAPSOR_MANPAGE})
add_test(NAME packaging_copyright
         COMMAND bash ${_lapsor_validar} copyright ${PROJECT_SOURCE_DIR}/packaging/copyright)
set_tests_properties(packaging_desktop_entry packaging_metainfo packaging_manpage packaging_copyright
                     PROPERTIES SKIP_RETURN_CODE 77 ENVIRONMENT "LANG=C.UTF-8;LC_ALL=C.UTF-8")

# What the install and the Debian package hold, and that the installed program
# runs.
string(JOIN "," _lapsor_sizes ${LAPSOR_ICON_SIZES})
add_test(NAME packaging_install COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/packaging_instalar.sh)
add_test(NAME packaging_deb COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/packaging_paquete.sh)
# Both install the one build tree, which keeps a manifest of each install.
set_tests_properties(packaging_install packaging_deb PROPERTIES
  LABELS package TIMEOUT 300 RESOURCE_LOCK lapsor_build_install
  ENVIRONMENT "LAPSOR_BUILD=${CMAKE_BINARY_DIR};LAPSOR_PREFIX=${CMAKE_INSTALL_PREFIX};\
LAPSOR_DATA_DIR=${LAPSOR_DATA_DIR_BUILT_IN};LAPSOR_APP_ID=${LAPSOR_APP_ID};\
LAPSOR_VERSION=${PROJECT_VERSION};LAPSOR_ICON_SIZES=${_lapsor_sizes};\
LAPSOR_CPACK=${CMAKE_CPACK_COMMAND};\
LANG=C.UTF-8;LC_ALL=C.UTF-8")
