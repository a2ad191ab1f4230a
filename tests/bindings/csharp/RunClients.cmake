# Compiles each C# client and runs it under mono with the binding library on
# the library path; the first failure ends the run with its output.
# Inputs: MCS, MONO, CLIENTS (.cs files separated by "|"), LIBRARY_DIR, ENGINE_DIR
# (the engine modules), WORK_DIR, SOURCE_DIR (handed to the clients as
# KELVO_SOURCE_DIR, for the shipped examples), PRELOAD (empty, or the
# sanitizer runtime that mono loads first).
string(REPLACE "|" ";" CLIENTS "${CLIENTS}")
file(MAKE_DIRECTORY ${WORK_DIR})
set(ENV{LD_LIBRARY_PATH} "${LIBRARY_DIR}:$ENV{LD_LIBRARY_PATH}")
if(PRELOAD)
  # The preloaded runtime opens the engine modules for the library, by the
  # library path (not the library's run path). Mono's own allocations at
  # exit are no leaks of the library's, and mono handles its own faults.
  set(ENV{LD_LIBRARY_PATH} "${ENGINE_DIR}:$ENV{LD_LIBRARY_PATH}")
  set(ENV{LD_PRELOAD} "${PRELOAD}")
  set(ENV{ASAN_OPTIONS} "detect_leaks=0:handle_segv=0:allow_user_segv_handler=1")
endif()
set(ENV{KELVO_SOURCE_DIR} "${SOURCE_DIR}")
foreach(client IN LISTS CLIENTS)
  get_filename_component(name ${client} NAME_WE)
  execute_process(COMMAND ${MCS} -nologo -warnaserror -out:${WORK_DIR}/${name}.exe ${client}
                  RESULT_VARIABLE compiled OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT compiled EQUAL 0)
    message(FATAL_ERROR "mcs failed for ${client}:\n${out}")
  endif()
  execute_process(COMMAND ${MONO} ${WORK_DIR}/${name}.exe
                  RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT ran EQUAL 0)
    message(FATAL_ERROR "${name} failed (${ran}):\n${out}")
  endif()
  message(STATUS "${name}: ${out}")
endforeach()
