# A fontconfig set-up for the tests made from the game's declared font
# packages only: their font files (linked into the build tree) and the
# fontconfig rules each package enables, plus the rendering defaults of a
# stock Debian desktop. Every test that draws text runs with
# FONTCONFIG_FILE pointing here, so fonts installed or removed elsewhere on
# the machine change no result.
#
# Sets TEST_FONTCONFIG_FILE and TEST_FONT_ENVIRONMENT (for a test's
# ENVIRONMENT property).

set(font_root ${PROJECT_BINARY_DIR}/test-fonts)
file(REMOVE_RECURSE ${font_root}/files)
file(MAKE_DIRECTORY ${font_root}/files)

set(font_rules "")
foreach(package IN LISTS DORVESSA_FONT_PACKAGES)
  execute_process(COMMAND dpkg-query -L ${package}
                  OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "The font package ${package} is not installed; "
                        "scripts/setup.sh installs it.")
  endif()
  string(REPLACE "\n" ";" listing "${listing}")
  set(found_font FALSE)
  foreach(path IN LISTS listing)
    if(path MATCHES "^/usr/share/fonts/.*\\.(ttf|ttc|otf)$" AND EXISTS ${path})
      get_filename_component(name ${path} NAME)
      file(CREATE_LINK ${path} ${font_root}/files/${name} SYMBOLIC)
      set(found_font TRUE)
    elseif(path MATCHES "^/etc/fonts/conf\\.d/.*\\.conf$" AND EXISTS ${path})
      string(APPEND font_rules "  <include>${path}</include>\n")
    endif()
  endforeach()
  if(NOT found_font)
    message(FATAL_ERROR "The font package ${package} holds no font file.")
  endif()
endforeach()

set(TEST_FONTCONFIG_FILE ${font_root}/fonts.conf)
file(WRITE ${TEST_FONTCONFIG_FILE}
"<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">
<!-- Made by tests/fonts/fonts.cmake; do not edit. -->
<fontconfig>
  <dir>${font_root}/files</dir>
  <cachedir>${font_root}/cache</cachedir>
  <!-- Debian's defaults: grey-scale smoothing, slight hinting. -->
  <match target=\"pattern\">
    <edit name=\"antialias\" mode=\"assign\"><bool>true</bool></edit>
    <edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>
    <edit name=\"hintstyle\" mode=\"assign\"><const>hintslight</const></edit>
    <edit name=\"rgba\" mode=\"assign\"><const>none</const></edit>
    <edit name=\"lcdfilter\" mode=\"assign\"><const>lcddefault</const></edit>
  </match>
${font_rules}</fontconfig>
")

set(TEST_FONT_ENVIRONMENT "FONTCONFIG_FILE=${TEST_FONTCONFIG_FILE};LC_ALL=C.UTF-8")

# The same fonts with fontconfig's generic families pointed at the Song face
# first, as on a machine whose own preferences put another CJK face (say one
# with Japanese glyph forms) before ours: the game must not follow them.
set(TEST_FONTCONFIG_OTHER_PREFERRED ${font_root}/other-preferred.conf)
file(WRITE ${TEST_FONTCONFIG_OTHER_PREFERRED}
"<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">
<!-- Made by tests/fonts/fonts.cmake; do not edit. -->
<fontconfig>
  <include>${TEST_FONTCONFIG_FILE}</include>
  <alias binding=\"strong\"><family>sans-serif</family><prefer><family>AR PL UMing CN</family></prefer></alias>
  <alias binding=\"strong\"><family>Sans Serif</family><prefer><family>AR PL UMing CN</family></prefer></alias>
  <alias binding=\"strong\"><family>serif</family><prefer><family>AR PL UMing CN</family></prefer></alias>
  <match target=\"pattern\">
    <edit name=\"family\" mode=\"append\" binding=\"strong\"><string>AR PL UMing CN</string></edit>
  </match>
</fontconfig>
")
