# The one interface target for the language standard, warnings and
# sanitizers; every target of the project links it.
add_library(zorvik_options INTERFACE)
target_compile_features(zorvik_options INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(zorvik_options INTERFACE -Wall -Wextra)
# GCC 12 warns -Wrestrict inside libstdc++'s own std::string code where
# optimising inlines operator+ (GCC bug 105651, mended in GCC 13): every
# Release build warned at lines of <bits/char_traits.h>, none of ours.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND
   CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(zorvik_options INTERFACE -Wno-restrict)
endif()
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
