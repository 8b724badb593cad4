# SPDX-License-Identifier: GPL-3.0-or-later
# Where the program and its files go on a freedesktop desktop: the binary, the
# alarm sound in the data folder, the desktop entry and its D-Bus service, the
# icon in the hicolor
# theme, the AppStream metainfo, the manual page (Spanish, like the program)
# and the copyright notice.

# The desktop entry's id; platform/DesktopNotification.cpp names the same
# one to the window system and the notification service.
set(LAPSOR_APP_ID org.lapsor.Lapsor)
set(LAPSOR_RELEASE_DATE 2026-12-18)
# The program's second place to look for snd/Alarma.wav, after its own folder.
set(LAPSOR_DATA_DIR_FULL ${CMAKE_INSTALL_FULL_DATADIR}/lapsor)

# The main window is built with the folder where it looks for its alarm; an
# install somewhere else would leave the installed program silent.
set(LAPSOR_DATA_DIR_BUILT_IN ${LAPSOR_DATA_DIR_FULL})
get_target_property(_lapsor_defs lapsor_mainwindow COMPILE_DEFINITIONS)
if(_lapsor_defs MATCHES "LAPSOR_DATA_DIR=\"([^\"]*)\"")
  set(LAPSOR_DATA_DIR_BUILT_IN ${CMAKE_MATCH_1})
endif()
if(NOT LAPSOR_DATA_DIR_BUILT_IN STREQUAL LAPSOR_DATA_DIR_FULL)
  message(FATAL_ERROR "The program looks for its alarm in ${LAPSOR_DATA_DIR_BUILT_IN}, "
                      "but it is installed into ${LAPSOR_DATA_DIR_FULL}")
endif()

# Directories made by the install are world-readable whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS lapsor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/snd/Alarma.wav DESTINATION ${CMAKE_INSTALL_DATADIR}/lapsor/snd)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/${LAPSOR_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The entry is D-Bus activatable: the session bus starts the program under the
# entry's name, for the user's own document, when a desktop calls it. The
# service names the program by its full path, so it is written for the prefix
# of each install (cmake --install --prefix included), not of the configure.
set(LAPSOR_DBUS_SERVICE_IN ${PROJECT_SOURCE_DIR}/packaging/${LAPSOR_APP_ID}.service.in)
install(CODE "
  set(LAPSOR_APP_ID ${LAPSOR_APP_ID})
  set(LAPSOR_BINARIO \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/lapsor\")
  configure_file(${LAPSOR_DBUS_SERVICE_IN} ${CMAKE_BINARY_DIR}/packaging/servicio/${LAPSOR_APP_ID}.service @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/dbus-1/services\"
       TYPE FILE FILES ${CMAKE_BINARY_DIR}/packaging/servicio/${LAPSOR_APP_ID}.service)
")

set(LAPSOR_METAINFO ${CMAKE_BINARY_DIR}/packaging/${LAPSOR_APP_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${LAPSOR_APP_ID}.metainfo.xml.in
               ${LAPSOR_METAINFO} @ONLY)
install(FILES ${LAPSOR_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The licence, in the machine-readable form Debian asks of every package. It
# names the system's copy of the GPL rather than carrying the whole text.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/lapsor)

# Manual pages are kept compressed, as man reads them and Debian wants them;
# -n leaves the file's name and time out, so the same page gives the same bytes.
set(LAPSOR_MANPAGE ${CMAKE_BINARY_DIR}/packaging/lapsor.1)
configure_file(${PROJECT_SOURCE_DIR}/packaging/lapsor.1.in ${LAPSOR_MANPAGE} @ONLY)
find_program(LAPSOR_GZIP gzip)
if(LAPSOR_GZIP)
  add_custom_command(OUTPUT ${LAPSOR_MANPAGE}.gz
    COMMAND ${LAPSOR_GZIP} -9 -n -c ${LAPSOR_MANPAGE} > ${LAPSOR_MANPAGE}.gz
    DEPENDS ${LAPSOR_MANPAGE}
    COMMENT "Compressing the manual page")
  add_custom_target(lapsor_manpage ALL DEPENDS ${LAPSOR_MANPAGE}.gz)
  install(FILES ${LAPSOR_MANPAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  install(FILES ${LAPSOR_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The icon's bitmaps are drawn by the same code as the window's icon.
set(LAPSOR_ICON_SIZES 16 32 48 256)
add_executable(lapsor_renderizar_icono ${PROJECT_SOURCE_DIR}/tools/RenderizarIcono.cpp)
target_link_libraries(lapsor_renderizar_icono PRIVATE lapsor_commandbar lapsor_warnings)
set(_lapsor_icons)
foreach(n IN LISTS LAPSOR_ICON_SIZES)
  list(APPEND _lapsor_icons ${CMAKE_BINARY_DIR}/icons/${n}x${n}/apps/lapsor.png)
endforeach()
# A build-time tool: its leaks at exit are no fault of the program.
add_custom_command(OUTPUT ${_lapsor_icons}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1
          QT_ENABLE_HIGHDPI_SCALING=0 ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:lapsor_renderizar_icono> ${CMAKE_BINARY_DIR}/icons ${LAPSOR_ICON_SIZES}
  DEPENDS lapsor_renderizar_icono
  COMMENT "Drawing the application icon")
add_custom_target(lapsor_icons ALL DEPENDS ${_lapsor_icons})
foreach(n IN LISTS LAPSOR_ICON_SIZES)
  install(FILES ${CMAKE_BINARY_DIR}/icons/${n}x${n}/apps/lapsor.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${n}x${n}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/lapsor.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
