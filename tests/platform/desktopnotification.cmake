# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop notification against a notification service of our own on a
# private session bus, and where there is no bus at all.

# A session bus that starts no service by itself, so that no notification
# daemon of the machine can answer in place of the test's own service.
set(LAPSOR_PRIVATE_BUS_CONF ${CMAKE_BINARY_DIR}/tests/private_bus.conf)
file(WRITE ${LAPSOR_PRIVATE_BUS_CONF} [=[<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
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
add_executable(lapsor_fake_notifications ${CMAKE_CURRENT_LIST_DIR}/fake_notification_service.cpp)
target_link_libraries(lapsor_fake_notifications PRIVATE Qt6::DBus lapsor_warnings)

add_executable(lapsor_desktopnotification_send ${CMAKE_CURRENT_LIST_DIR}/desktopnotification_send.cpp)
target_link_libraries(lapsor_desktopnotification_send PRIVATE lapsor_platform lapsor_warnings)

lapsor_add_test(NAME tst_desktopnotification SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_desktopnotification.cpp
                LIBS lapsor_platform Qt6::DBus)
target_compile_definitions(tst_desktopnotification PRIVATE
  LAPSOR_TEST_BUS_CONF="${LAPSOR_PRIVATE_BUS_CONF}"
  LAPSOR_FAKE_SERVICE="$<TARGET_FILE:lapsor_fake_notifications>"
  LAPSOR_SEND="$<TARGET_FILE:lapsor_desktopnotification_send>"
  LAPSOR_APP_ID="${LAPSOR_APP_ID}")
add_dependencies(tst_desktopnotification lapsor_fake_notifications lapsor_desktopnotification_send)
set_tests_properties(tst_desktopnotification PROPERTIES TIMEOUT 60)
