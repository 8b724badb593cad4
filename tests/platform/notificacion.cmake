# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop notification against a notification service of our own on a
# private session bus, and where there is no bus at all.

# A session bus that starts no service by itself, so that no notification
# daemon of the machine can answer in place of the test's own service.
set(LAPSOR_BUS_PRUEBAS_CONF ${CMAKE_BINARY_DIR}/tests/notificacion_bus.conf)
file(WRITE ${LAPSOR_BUS_PRUEBAS_CONF} [=[<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
]=])

# The stand-in service; the end-to-end tests use it with the real program.
add_executable(lapsor_notificaciones_falsas ${CMAKE_CURRENT_LIST_DIR}/notificacion_servicio.cpp)
target_link_libraries(lapsor_notificaciones_falsas PRIVATE Qt6::DBus lapsor_warnings)

add_executable(lapsor_notificacion_enviar ${CMAKE_CURRENT_LIST_DIR}/notificacion_enviar.cpp)
target_link_libraries(lapsor_notificacion_enviar PRIVATE lapsor_platform lapsor_warnings)

lapsor_add_test(NAME tst_notificacion SOURCES ${CMAKE_CURRENT_LIST_DIR}/notificacion_tst.cpp
                LIBS lapsor_platform Qt6::DBus)
target_compile_definitions(tst_notificacion PRIVATE
  LAPSOR_BUS_PRUEBAS="${LAPSOR_BUS_PRUEBAS_CONF}"
  LAPSOR_SERVICIO_FALSO="$<TARGET_FILE:lapsor_notificaciones_falsas>"
  LAPSOR_ENVIAR="$<TARGET_FILE:lapsor_notificacion_enviar>"
  LAPSOR_APP_ID="${LAPSOR_APP_ID}")
add_dependencies(tst_notificacion lapsor_notificaciones_falsas lapsor_notificacion_enviar)
set_tests_properties(tst_notificacion PROPERTIES TIMEOUT 60)
target_include_directories(tst_notificacion PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
