# The one interface target for the language standard, warnings and
# sanitizers; every target of the project links it.
add_library(zorvik_options INTERFACE)
target_compile_features(zorvik_options INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(zorvik_options INTERFACE -Wall -Wextra)
if(ZORVIK_WERROR)
  target_compile_options(zorvik_options INTERFACE -Werror)
endif()
if(ZORVIK_SANITIZE)
  target_compile_options(zorvik_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  target_link_options(zorvik_options INTERFACE -fsanitize=address,undefined)
endif()

# Qt defines for the GUI side only.
add_library(zorvik_qt_options INTERFACE)
target_compile_definitions(zorvik_qt_options INTERFACE
  QT_NO_KEYWORDS QT_DISABLE_DEPRECATED_UP_TO=0x060000)
