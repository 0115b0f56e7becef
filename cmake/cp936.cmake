# Code page 936 exactly as glibc converts it, for a C library that has none
# (the browser's): app/web/cp936.cpp on a table that tools/cp936_table.py
# writes at build time from the build machine's glibc iconv. Defines the
# library cp936 in the including directory: the browser build's core links
# it, and on Linux a test checks it against glibc's iconv itself.
set(cp936_table ${CMAKE_CURRENT_BINARY_DIR}/cp936/cp936_table.h)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/cp936)
add_custom_command(
  OUTPUT ${cp936_table}
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tools/cp936_table.py ${cp936_table}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/cp936_table.py
  COMMENT "Reading code page 936 from glibc's iconv"
  VERBATIM)
add_library(cp936 STATIC ${PROJECT_SOURCE_DIR}/app/web/cp936.cpp ${cp936_table})
target_include_directories(cp936 PUBLIC ${PROJECT_SOURCE_DIR} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/cp936)
