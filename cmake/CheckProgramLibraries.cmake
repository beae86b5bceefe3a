# Checks that a program loads none of the shared libraries it must not
# (zorvik-cli: none of GMime, GLib or ICU, which only the archive
# program of export and search needs), from the NEEDED entries of its
# dynamic section:
#   cmake -DPROGRAM=<file> -DBARRED="libgmime;libglib;libicu" -P CheckProgramLibraries.cmake
# Each library whose name begins with a BARRED word is reported; the
# check fails on any, and when readelf (binutils) cannot read the program.
cmake_minimum_required(VERSION 3.25)

find_program(READELF NAMES readelf)
if(NOT READELF)
  message(FATAL_ERROR "readelf is missing (binutils, scripts/deps.sh core)")
endif()
execute_process(COMMAND ${READELF} -d ${PROGRAM}
                OUTPUT_VARIABLE dynamic ERROR_VARIABLE error
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT dynamic MATCHES "\\(NEEDED\\)")
  message(FATAL_ERROR "readelf -d ${PROGRAM} failed: ${status} ${error}")
endif()

string(REGEX MATCHALL "\\(NEEDED\\)[^[]*\\[[^]]*\\]" entries "${dynamic}")
set(faults 0)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE ".*\\[(.*)\\]" "\\1" library "${entry}")
  foreach(word IN LISTS BARRED)
    if(library MATCHES "^${word}")
      message("${PROGRAM}: needs ${library}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${PROGRAM} needs ${faults} barred libraries")
endif()
