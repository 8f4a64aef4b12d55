cmake_minimum_required(VERSION 3.25)
# Run as a script: -DOBJDUMP=... -DDLL=file.dll -DEXPORTS=a,b
# Fails unless the DLL's export table holds exactly EXPORTS and the DLL imports nothing of the
# compiler's own runtime.
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed")
endif()

# The name table lists one "[ n] Name" line per exported name.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(([ \t]+\\[[ 0-9]+\\][^\n]*\n)*)"
       table "${dump}")
set(found "")
string(REGEX MATCHALL "\\[[ 0-9]+\\] [^\n]+" entries "${CMAKE_MATCH_1}")
foreach(entry ${entries})
  string(REGEX REPLACE "^\\[[ 0-9]+\\] " "" name "${entry}")
  list(APPEND found "${name}")
endforeach()
string(REPLACE "," ";" wanted "${EXPORTS}")
list(SORT found)
list(SORT wanted)
if(NOT found STREQUAL wanted)
  message(FATAL_ERROR "${DLL} exports [${found}], not [${wanted}]")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
foreach(import ${imports})
  if(import MATCHES "libstdc\\+\\+|libgcc|libwinpthread")
    message(FATAL_ERROR "${DLL} needs a runtime DLL the host does not have: ${import}")
  endif()
endforeach()
message(STATUS "${DLL} exports exactly [${found}]")
