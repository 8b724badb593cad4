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

# The backend's loading of its library, against a stand-in library of the
# same interface that plays nothing and says what it was asked.
add_library(lapsor_canberra_falsa SHARED ${CMAKE_CURRENT_LIST_DIR}/canberra_falsa.cpp)
target_include_directories(lapsor_canberra_falsa PRIVATE ${CANBERRA_INCLUDE_DIRS})
target_link_libraries(lapsor_canberra_falsa PRIVATE lapsor_warnings)
lapsor_add_test(NAME tst_sound_carga SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sound_carga.cpp
                LIBS lapsor_platform ${CMAKE_DL_LIBS}
                ENV LAPSOR_ALARM_WAV=${CMAKE_BINARY_DIR}/snd/Alarma.wav)
target_compile_definitions(tst_sound_carga PRIVATE
  LAPSOR_CANBERRA_FALSA="$<TARGET_FILE:lapsor_canberra_falsa>")
add_dependencies(tst_sound_carga lapsor_canberra_falsa lapsor_alarm_sound)
set_tests_properties(tst_sound_carga PROPERTIES TIMEOUT 30)
