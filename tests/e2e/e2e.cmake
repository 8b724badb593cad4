# SPDX-License-Identifier: GPL-3.0-or-later
# Tests that run the real program in an X server (the test command provides
# one with xvfb-run); label e2e keeps them out of the headless runs.
# The program's own folders point into the build tree, so a run never reads
# or leaves anything in the real user's state, data or settings; a script
# that needs a folder of its own exports it. Nor does a run reach the user's
# session bus, or one started for the X server by the bus library: there is
# none unless a script starts a private one (dbus-run-session).
set(_lapsor_e2e_home ${CMAKE_BINARY_DIR}/tests/e2e-home)
set(_lapsor_e2e_env "LANG=C.UTF-8;QT_QPA_PLATFORM=xcb;XDG_STATE_HOME=${_lapsor_e2e_home}/state"
    "XDG_DATA_HOME=${_lapsor_e2e_home}/data;XDG_CONFIG_HOME=${_lapsor_e2e_home}/config"
    "DBUS_SESSION_BUS_ADDRESS=unix:path=${_lapsor_e2e_home}/sin-bus-de-sesion")
add_test(NAME e2e_cuenta_atras
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/cuenta_atras.sh $<TARGET_FILE:lapsor>)
add_test(NAME e2e_senales
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/senales.sh $<TARGET_FILE:lapsor>)
add_test(NAME e2e_notificacion_minimizada
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/notificacion_minimizada.sh $<TARGET_FILE:lapsor>
                 $<TARGET_FILE:lapsor_fake_notifications> ${CMAKE_BINARY_DIR}/tests/private_bus.conf)
set_tests_properties(e2e_cuenta_atras e2e_senales e2e_notificacion_minimizada PROPERTIES
                     LABELS e2e TIMEOUT 180 ENVIRONMENT "${_lapsor_e2e_env}")
# A countdown finishing wherever the user is; the notice read through AT-SPI.
foreach(escenario edicion borrar organizar contexto dos otro minimizada reiniciar reabrir clic
                  escribir pasar_cero hojas)
  add_test(NAME e2e_final_${escenario}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/finales.sh $<TARGET_FILE:lapsor> ${escenario}
                   $<TARGET_FILE:lapsor_fake_notifications>)
  set_tests_properties(e2e_final_${escenario} PROPERTIES
                       LABELS e2e TIMEOUT 180 ENVIRONMENT "${_lapsor_e2e_env}")
endforeach()

# Under Wayland, in weston: the finish while another program has the keys,
# the minimised caption (Escape, the title bar's button), a dialog's parent,
# the size restored, a wake's own commit.
foreach(escenario otro minimizada boton dialogo tamano despertar)
  add_test(NAME e2e_wayland_${escenario}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/wayland.sh $<TARGET_FILE:lapsor> ${escenario}
                   $<TARGET_FILE:lapsor_fake_notifications> ${CMAKE_BINARY_DIR}/tests/private_bus.conf)
  set_tests_properties(e2e_wayland_${escenario} PROPERTIES
                       LABELS e2e TIMEOUT 90 ENVIRONMENT "${_lapsor_e2e_env}")
endforeach()

# The window's size between runs, the read-only caption, no display.
add_test(NAME e2e_ventana_tamano
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/ventana_tamano.sh $<TARGET_FILE:lapsor>)
add_test(NAME e2e_sin_pantalla
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/sin_pantalla.sh $<TARGET_FILE:lapsor>)
set_tests_properties(e2e_ventana_tamano e2e_sin_pantalla PROPERTIES
                     LABELS e2e TIMEOUT 180 ENVIRONMENT "${_lapsor_e2e_env}")
add_test(NAME e2e_documentos
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/documentos.sh $<TARGET_FILE:lapsor> ${CMAKE_BINARY_DIR})
set_tests_properties(e2e_documentos PROPERTIES LABELS e2e TIMEOUT 240
                     ENVIRONMENT "${_lapsor_e2e_env}")
add_test(NAME e2e_rescate_notificacion
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/rescate_notificacion.sh $<TARGET_FILE:lapsor>
                 $<TARGET_FILE:lapsor_fake_notifications> ${CMAKE_BINARY_DIR}/tests/private_bus.conf)
set_tests_properties(e2e_rescate_notificacion PROPERTIES LABELS e2e TIMEOUT 180
                     ENVIRONMENT "${_lapsor_e2e_env}")

# The program as a screen reader reads it, and the keyboard alone.
add_test(NAME e2e_lector_pantalla
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/lector_pantalla.sh $<TARGET_FILE:lapsor>)
set_tests_properties(e2e_lector_pantalla PROPERTIES
                     LABELS e2e TIMEOUT 180 ENVIRONMENT "${_lapsor_e2e_env}")
add_test(NAME e2e_diario COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/diario.sh $<TARGET_FILE:lapsor>)
set_tests_properties(e2e_diario PROPERTIES LABELS e2e TIMEOUT 180 ENVIRONMENT "${_lapsor_e2e_env}")
add_test(NAME e2e_orden_larga
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/orden_larga.sh $<TARGET_FILE:lapsor>)
set_tests_properties(e2e_orden_larga PROPERTIES LABELS e2e TIMEOUT 90
                     ENVIRONMENT "${_lapsor_e2e_env}")
add_test(NAME e2e_despertar
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/despertar.sh $<TARGET_FILE:lapsor>)
set_tests_properties(e2e_despertar PROPERTIES LABELS e2e TIMEOUT 180
                     ENVIRONMENT "${_lapsor_e2e_env}")
add_test(NAME e2e_dos_programas
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/dos_programas.sh $<TARGET_FILE:lapsor>)
set_tests_properties(e2e_dos_programas PROPERTIES LABELS e2e TIMEOUT 180
                     ENVIRONMENT "${_lapsor_e2e_env}")
# What the command line asks of a start: the debug box, no autosave.
add_test(NAME e2e_opciones COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/opciones.sh $<TARGET_FILE:lapsor>)
set_tests_properties(e2e_opciones PROPERTIES LABELS e2e TIMEOUT 180 ENVIRONMENT "${_lapsor_e2e_env}")
# One window per document in a session, commands from outside, the desktop's
# application interface; each on a private session bus.
foreach(escenario segunda dos ordenes escritorio accion abrir)
  add_test(NAME e2e_una_ventana_${escenario}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/una_ventana.sh $<TARGET_FILE:lapsor> ${escenario}
                   ${CMAKE_BINARY_DIR}/tests/private_bus.conf)
  set_tests_properties(e2e_una_ventana_${escenario} PROPERTIES
                       LABELS e2e TIMEOUT 180 ENVIRONMENT "${_lapsor_e2e_env}")
endforeach()
# The lock and the journal where files are odd: abandoned locks, hard links
# and bind mounts, paths with TABs and line breaks, a journal that is a FIFO.
foreach(escenario vacio ilegible muerto enlace montaje)
  add_test(NAME e2e_bloqueo_${escenario}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/bloqueo.sh $<TARGET_FILE:lapsor> ${escenario})
  set_tests_properties(e2e_bloqueo_${escenario} PROPERTIES LABELS e2e TIMEOUT 180
                       ENVIRONMENT "${_lapsor_e2e_env}")
endforeach()
foreach(escenario ruta fifo cero)
  add_test(NAME e2e_diario_${escenario}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/diario_raro.sh $<TARGET_FILE:lapsor> ${escenario})
  set_tests_properties(e2e_diario_${escenario} PROPERTIES LABELS e2e TIMEOUT 180
                       ENVIRONMENT "${_lapsor_e2e_env}")
endforeach()
# Where two events meet: an outside change under the question, a signal under
# the restore question, a kill under the outside-change question, a failed
# save at close, a synced folder.
foreach(escenario cambio_bajo_pregunta senal_bajo_pregunta matar_bajo_pregunta cierre_fallido
                  carpeta_sincronizada)
  add_test(NAME e2e_vida_${escenario}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/vida_documento.sh $<TARGET_FILE:lapsor>
                   ${escenario})
  set_tests_properties(e2e_vida_${escenario} PROPERTIES
                       LABELS e2e TIMEOUT 120 ENVIRONMENT "${_lapsor_e2e_env}")
endforeach()
# The real screen reader (Orca) listening while the keyboard alone is used.
add_test(NAME e2e_lector_orca
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/lector_orca.sh $<TARGET_FILE:lapsor>
                 $<TARGET_FILE:lapsor_fake_notifications> ${CMAKE_BINARY_DIR}/tests/private_bus.conf)
set_tests_properties(e2e_lector_orca PROPERTIES LABELS e2e TIMEOUT 120
                     ENVIRONMENT "${_lapsor_e2e_env}")
