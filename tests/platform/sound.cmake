# SPDX-License-Identifier: GPL-3.0-or-later
# The real sound backend must return at once and stay silent where there is no
# audio device, no sound server and no session bus (a build machine, a root
# shell). The device and server are pointed at nothing, so that a developer's
# desktop stays silent as well.
lapsor_add_test(NAME tst_sound SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sound.cpp
                LIBS lapsor_platform lapsor_test_support
                ENV CANBERRA_DEVICE=lapsor-no-such-device PULSE_SERVER=unix:/nonexistent/pulse
                    DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus
                    LAPSOR_ALARM_WAV=${CMAKE_BINARY_DIR}/snd/Alarma.wav)
add_dependencies(tst_sound lapsor_alarm_sound)
set_tests_properties(tst_sound PROPERTIES TIMEOUT 30)

# The same backend while the audio device blocks whoever opens it; the test
# also checks by its end that the program can still exit.
lapsor_add_test(NAME tst_sound_blocked SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sound_blocked.cpp
                LIBS lapsor_platform
                ENV PULSE_SERVER=unix:/nonexistent/pulse
                    DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus
                    LAPSOR_ALARM_WAV=${CMAKE_BINARY_DIR}/snd/Alarma.wav)
add_dependencies(tst_sound_blocked lapsor_alarm_sound)
set_tests_properties(tst_sound_blocked PROPERTIES TIMEOUT 30)
