# Checks that every source file includes only headers of the floors its
# folder declares (cmake/ZorvikSubsystem.cmake writes them to FLOORS,
# one line "folder: allowed folders"):
#   cmake -DFLOORS=<floors.txt> -DSOURCE_DIR=<src> -P CheckIncludeFloors.cmake
# A quoted include names a src/ header when the file exists under
# SOURCE_DIR; others (generated headers, system headers) are not looked
# at. A folder with sources and no floor line is a fault too: every
# subsystem is declared.
cmake_minimum_required(VERSION 3.25)

file(STRINGS ${FLOORS} floor_lines)
foreach(line IN LISTS floor_lines)
  if(NOT line MATCHES "^([^:]+):(.*)$")
    continue()
  endif()
  set(folder ${CMAKE_MATCH_1})
  string(STRIP "${CMAKE_MATCH_2}" allowed)
  string(REPLACE " " ";" allowed "${allowed}")
  set("ALLOWED_${folder}" ${allowed})
  set("DECLARED_${folder}" TRUE)
endforeach()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
list(SORT sources)
set(faults 0)
foreach(source IN LISTS sources)
  get_filename_component(folder ${source} DIRECTORY)
  if(NOT DECLARED_${folder})
    message("${source}: its folder ${folder} is declared by no zorvik_subsystem()")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} includes
       REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(include IN LISTS includes)
    string(REGEX MATCH "\"([^\"]+)\"" quoted "${include}")
    set(header ${CMAKE_MATCH_1})
    if(NOT EXISTS ${SOURCE_DIR}/${header})
      continue()
    endif()
    get_filename_component(header_folder ${header} DIRECTORY)
    if(NOT header_folder IN_LIST "ALLOWED_${folder}")
      message("${source}: includes ${header}, outside its floors (${ALLOWED_${folder}})")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) outside the declared floors")
endif()
