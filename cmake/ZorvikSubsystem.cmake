# zorvik_subsystem(NAME [DEPS <subsystem>...] [GUI_DEPS <subsystem>...])
# makes the libraries of one subsystem folder: zorvik_<name>_core from
# src/<name>/core (standard library only) and, in a build with the
# desktop program, zorvik_<name>_gui from src/<name>/gui. Each links only
# its own floor and the floors it names: the core library the core
# libraries of DEPS, the GUI library its own core and the libraries of
# both sides of DEPS and GUI_DEPS (what only the GUI side uses). A
# subsystem is declared after everything it depends on.
#
# The declarations are also written to floors.txt in the build tree, one
# line per source folder with the folders it may include; the test
# IncludeFloors (cmake/CheckIncludeFloors.cmake) fails on any #include of
# a src/ header outside them.
set(ZORVIK_FLOORS_FILE ${CMAKE_BINARY_DIR}/floors.txt)
file(WRITE ${ZORVIK_FLOORS_FILE} "")
set_property(GLOBAL PROPERTY ZORVIK_CORE_LIBRARIES "")
set_property(GLOBAL PROPERTY ZORVIK_GUI_LIBRARIES "")

function(zorvik_floor_line folder)
  list(JOIN ARGN " " allowed)
  file(APPEND ${ZORVIK_FLOORS_FILE} "${folder}: ${allowed}\n")
endfunction()

function(zorvik_subsystem name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "DEPS;GUI_DEPS")
  set(core_floors ${name}/core)
  set(gui_floors ${name}/core ${name}/gui)
  foreach(dep IN LISTS ARG_DEPS)
    list(APPEND core_floors ${dep}/core)
  endforeach()
  foreach(dep IN LISTS ARG_DEPS ARG_GUI_DEPS)
    list(APPEND gui_floors ${dep}/core)
    if(EXISTS ${CMAKE_SOURCE_DIR}/src/${dep}/gui)
      list(APPEND gui_floors ${dep}/gui)
    endif()
  endforeach()

  file(GLOB core_sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${name}/core/*.cpp)
  # A core of headers alone is an interface library.
  if(core_sources)
    add_library(zorvik_${name}_core STATIC ${core_sources})
    set(scope PUBLIC)
  else()
    add_library(zorvik_${name}_core INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(zorvik_${name}_core ${scope} ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(zorvik_${name}_core ${scope} zorvik_options)
  foreach(dep IN LISTS ARG_DEPS)
    target_link_libraries(zorvik_${name}_core ${scope} zorvik_${dep}_core)
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ZORVIK_CORE_LIBRARIES zorvik_${name}_core)
  zorvik_floor_line(${name}/core ${core_floors})

  if(ZORVIK_GUI AND EXISTS ${CMAKE_SOURCE_DIR}/src/${name}/gui)
    file(GLOB gui_sources CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/src/${name}/gui/*.cpp
         ${CMAKE_SOURCE_DIR}/src/${name}/gui/*.h
         ${CMAKE_SOURCE_DIR}/src/${name}/gui/*.qrc)
    add_library(zorvik_${name}_gui STATIC ${gui_sources})
    target_link_libraries(zorvik_${name}_gui PUBLIC zorvik_${name}_core
                          Qt6::Widgets zorvik_qt_options)
    foreach(dep IN LISTS ARG_DEPS ARG_GUI_DEPS)
      if(TARGET zorvik_${dep}_gui)
        target_link_libraries(zorvik_${name}_gui PUBLIC zorvik_${dep}_gui)
      else()
        target_link_libraries(zorvik_${name}_gui PUBLIC zorvik_${dep}_core)
      endif()
    endforeach()
    target_compile_definitions(zorvik_${name}_gui PUBLIC
      ZORVIK_DATADIR="${CMAKE_INSTALL_FULL_DATADIR}/zorvik")
    set_property(GLOBAL APPEND PROPERTY ZORVIK_GUI_LIBRARIES zorvik_${name}_gui)
  endif()
  if(EXISTS ${CMAKE_SOURCE_DIR}/src/${name}/gui)
    zorvik_floor_line(${name}/gui ${gui_floors})
  endif()
endfunction()
