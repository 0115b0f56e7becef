# Writes OUT, a C++ source defining frame::web::kBuiltInFiles (resources.h):
# the files of resources/resources.qrc whose alias starts with "texts/",
# under their paths ":/texts/...". Run at configure time by
# app/web/CMakeLists.txt.
function(dorvessa_web_builtin_files out)
  set(qrc ${PROJECT_SOURCE_DIR}/resources/resources.qrc)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qrc})
  file(STRINGS ${qrc} lines REGEX "<file alias=\"texts/")
  set(entries "")
  set(arrays "")
  set(n 0)
  foreach(line IN LISTS lines)
    string(REGEX MATCH "alias=\"([^\"]+)\">([^<]+)<" _ "${line}")
    set(alias ${CMAKE_MATCH_1})
    set(file ${PROJECT_SOURCE_DIR}/resources/${CMAKE_MATCH_2})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    file(READ ${file} hex HEX)
    file(SIZE ${file} size)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    string(APPEND arrays "const char file${n}[] = {${bytes}0};\n")
    string(APPEND entries "    {\":/${alias}\", file${n}, ${size}},\n")
    math(EXPR n "${n} + 1")
  endforeach()
  file(CONFIGURE OUTPUT ${out} CONTENT "// Written by app/web/resources.cmake from resources/resources.qrc.
#include \"app/web/resources.h\"

namespace frame::web {
namespace {
${arrays}}  // namespace

const BuiltInFile kBuiltInFiles[] = {
${entries}    {nullptr, nullptr, 0},
};

}  // namespace frame::web
" @ONLY)
endfunction()
