# Compares the functions that the library exports with the export tables
# and the five registration exports: nothing missing, nothing else visible.
# Inputs: NM, LIBRARY, TABLES (the .tsv files separated by "|").
string(REPLACE "|" ";" TABLES "${TABLES}")
set(expected
    SWIGRegisterExceptionCallbacks_VexaroCSWrapper
    SWIGRegisterExceptionArgumentCallbacks_VexaroCSWrapper
    SWIGRegisterStringCallback_VexaroCSWrapper
    SWIGRegisterWStringCallback_VexaroCSWrapper
    VexaroExceptionRegisterCallback)
foreach(table IN LISTS TABLES)
  file(STRINGS ${table} rows REGEX "^CSharp_")
  foreach(row IN LISTS rows)
    string(REGEX MATCH "^[A-Za-z0-9_]+" name "${row}")
    list(APPEND expected ${name})
  endforeach()
endforeach()
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[0-9a-f]+ [TtWwVvDdBbRrUu] [^\n]+" lines "${symbols}")
set(exported)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^[0-9a-f]+ ([A-Za-z]) (.+)$" "\\1;\\2" parts "${line}")
  list(GET parts 0 type)
  list(GET parts 1 name)
  # The linker's own markers of the data segments are always there.
  if(name MATCHES "^(_edata|_end|__bss_start|_init|_fini)$")
    continue()
  endif()
  list(APPEND exported ${name})
endforeach()
list(SORT expected)
list(SORT exported)
set(missing ${expected})
list(REMOVE_ITEM missing ${exported})
set(extra ${exported})
list(REMOVE_ITEM extra ${expected})
if(missing OR extra)
  message(FATAL_ERROR "exports differ from the tables\nmissing: ${missing}\nextra: ${extra}")
endif()
list(LENGTH exported count)
message(STATUS "${count} exports, as the tables list them")
