# orvane.dll beside the Linux build: the same sources cross-built with MinGW-w64 in a build tree
# of their own (windows/), brought up to date by every build so that the Wine tests see the
# current code. `make windows` builds the same on its own.
find_program(ORVANE_MINGW_CXX i686-w64-mingw32-g++)
if(NOT ORVANE_MINGW_CXX)
  message(FATAL_ERROR "i686-w64-mingw32-g++ is missing: run scripts/install-deps, "
                      "or configure with -DORVANE_WINDOWS=OFF to leave out the Windows DLL and its tests")
endif()

include(ExternalProject)
set(ORVANE_WINDOWS_BIN ${CMAKE_BINARY_DIR}/windows/bin)
set(orvane_windows_args
  -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release)
foreach(var CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER)
  if(${var})
    list(APPEND orvane_windows_args -D${var}=${${var}})
  endif()
endforeach()
ExternalProject_Add(orvane_windows
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/windows
  CMAKE_ARGS ${orvane_windows_args}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  LOG_CONFIGURE ON
  LOG_BUILD ON
  LOG_OUTPUT_ON_FAILURE ON
  BUILD_BYPRODUCTS ${ORVANE_WINDOWS_BIN}/orvane.dll ${ORVANE_WINDOWS_BIN}/orvane_wine_cases.exe)
