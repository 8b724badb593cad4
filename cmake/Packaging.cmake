# SPDX-License-Identifier: GPL-3.0-or-later
# A Debian package of what cmake/Install.cmake installs: cpack -G DEB.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lapsor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(LAPSOR_PACKAGE_MAINTAINER "Lapsor maintainers <maintainers@lapsor.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT ${LAPSOR_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "named stopwatches and countdowns")
# The summary above is the first line; CPack indents these lines for the
# control file and turns the empty one into the paragraph mark.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Lapsor keeps a list of named timers in one small window. A negative time is
a countdown that, on reaching zero, stops, plays an alarm and tells which
timer has finished, also through the desktop's notifications while the
window is minimised.

Timers are created, renamed, reordered, sorted and totalled, and kept in a
small text document that Lapsor saves by itself. The program's texts are
in Spanish.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

# The package installs where the program was built to look for its files;
# configure with -DCMAKE_INSTALL_PREFIX=/usr for a package of the distribution.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The libraries it links come from dpkg-shlibdeps. What it loads or draws with
# at run time, no linker sees: the X11 platform plugin, the font whose widths
# the time display is laid out for, and Qt's own texts in Spanish. Wayland is taken when it is there.
find_program(LAPSOR_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(LAPSOR_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2, qt6-translations-l10n")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6dbus6 (>= 6.4), libcanberra0, qt6-qpa-plugins, fonts-liberation2, qt6-translations-l10n")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git" "/build[^/]*/" "/fuzz-corpus[^/]*/" "/\\\\.cache/")

include(CPack)
