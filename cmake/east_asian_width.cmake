# Writes the display-width table of zemrak-unfold's --width from Unicode's
# EastAsianWidth.txt: wide (W, F), ambiguous (A) and zero-width (the
# combining and format characters, Mn, Me, Cf, apart from the soft hyphen)
# ranges, as C++ initialisers. Run with -DSOURCE=... -DOUTPUT=...; the
# table in text/ is made so (target east-asian-width-table) and checked
# against the installed file by the test cli_width_table.
file(STRINGS "${SOURCE}" lines REGEX "^[0-9A-F]")
file(STRINGS "${SOURCE}" version LIMIT_COUNT 1) # "# EastAsianWidth-15.0.0.txt"
string(REGEX REPLACE "^# *" "" version "${version}")
set(table "// Made from ${version} by cmake/east_asian_width.cmake; do not edit.\n")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([0-9A-F]+)(\\.\\.([0-9A-F]+))? *; *([A-Za-z]+) *# ([A-Z][a-z])")
    continue()
  endif()
  set(first "${CMAKE_MATCH_1}")
  set(last "${CMAKE_MATCH_3}")
  if(last STREQUAL "")
    set(last ${first})
  endif()
  set(class ${CMAKE_MATCH_4})
  set(category ${CMAKE_MATCH_5})
  if(category MATCHES "^(Mn|Me|Cf)$" AND NOT first STREQUAL "00AD")
    set(kind zero)
  elseif(class MATCHES "^(W|F)$")
    set(kind wide)
  elseif(class STREQUAL "A")
    set(kind ambiguous)
  else()
    continue()
  endif()
  string(APPEND table "{0x${first}, 0x${last}, WidthClass::${kind}},\n")
endforeach()
file(WRITE "${OUTPUT}" "${table}")
