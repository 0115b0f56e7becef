# The game's two faces, cut at build time to the glyphs its texts use
# (tools/font_subsets.py) and compiled into the Qt frame as application
# fonts: "Dorvessa Song" from AR PL UMing CN for the labels that ask for
# 宋体, "Dorvessa Sans" from WenQuanYi Micro Hei for the rest. The installed
# faces stay the fallback for any other text. Needs the font packages and
# Debian's python3-fonttools at build time (debian/control's Build-Depends).
#
# Adds the fonts to `target` as the resources :/fonts/song.ttf and
# :/fonts/sans.ttf.
function(dorvessa_add_font_subsets target)
  set(python /usr/bin/python3)
  execute_process(COMMAND ${python} -c "import fontTools.subset"
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "The build cuts the game's fonts down with fontTools: install the package "
                        "python3-fonttools (sudo apt-get install python3-fonttools).")
  endif()
  find_file(DORVESSA_SONG_FONT uming.ttc PATHS /usr/share/fonts/truetype/arphic NO_DEFAULT_PATH)
  find_file(DORVESSA_SANS_FONT wqy-microhei.ttc PATHS /usr/share/fonts/truetype/wqy NO_DEFAULT_PATH)
  foreach(font IN ITEMS SONG:fonts-arphic-uming SANS:fonts-wqy-microhei)
    string(REPLACE ":" ";" font "${font}")
    list(GET font 0 face)
    list(GET font 1 package)
    if(NOT DORVESSA_${face}_FONT)
      unset(DORVESSA_${face}_FONT CACHE)
      message(FATAL_ERROR "The build takes the game's fonts from the package ${package}: install it "
                          "(sudo apt-get install ${package}).")
    endif()
  endforeach()

  # Every text the game shows: the literals of the sources that hold texts
  # (window definitions, face lists, menus, boxes, fatal errors) and the
  # information texts.
  file(GLOB texts CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/app/*.cpp ${PROJECT_SOURCE_DIR}/app/qt/*.cpp
       ${PROJECT_SOURCE_DIR}/dice/*.cpp ${PROJECT_SOURCE_DIR}/dice/*.h
       ${PROJECT_SOURCE_DIR}/ui/*.h ${PROJECT_SOURCE_DIR}/ui/*/*.cpp ${PROJECT_SOURCE_DIR}/ui/*/*.h
       ${PROJECT_SOURCE_DIR}/resources/texts/*.txt)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/fonts)
  add_custom_command(
    OUTPUT ${dir}/song.ttf ${dir}/sans.ttf
    COMMAND ${python} ${PROJECT_SOURCE_DIR}/tools/font_subsets.py ${dir}
            ${DORVESSA_SONG_FONT} ${DORVESSA_SANS_FONT} ${texts}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/font_subsets.py ${DORVESSA_SONG_FONT} ${DORVESSA_SANS_FONT} ${texts}
    COMMENT "Cutting the game's fonts down to its texts"
    VERBATIM)
  # Stored uncompressed: the faces are read in place, with no copy.
  qt_add_resources(${target} fonts PREFIX /fonts BASE ${dir} FILES ${dir}/song.ttf ${dir}/sans.ttf
                   OPTIONS -no-compress)
endfunction()
