# Release packages, named after the release (major.minor, e.g. 2.1):
#
#   32-bit Windows build:  cmake --build <build> --target win32-zip
#       zemrak-2.1-win32.zip: the three DLLs, a Japanese read-me in
#       Shift-JIS with CRLF line ends, and the licence.
#   Linux build:           cmake --build <build> --target package_source
#       zemrak-2.1.tar.gz: the source tree without build trees and .git.
#
# The Debian packages (libzemrak2, libzemrak-dev, zemrak-unfold) are built
# from debian/ with dpkg-buildpackage, not here.
set(ZEMRAK_RELEASE ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
set(ZEMRAK_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

if(WIN32)
  # Only the 32-bit DLLs are shipped; the 64-bit build exists for the tests.
  if(NOT CMAKE_SIZEOF_VOID_P EQUAL 4 OR NOT TARGET zemrakAL OR NOT TARGET zemrakB2)
    return()
  endif()
  find_program(ZEMRAK_ICONV iconv)
  set(zip_name zemrak-${ZEMRAK_RELEASE}-win32)
  set(zip_file ${CMAKE_BINARY_DIR}/${zip_name}.zip)
  add_custom_command(OUTPUT ${zip_file}
    COMMAND ${CMAKE_COMMAND}
            -DNAME=${zip_name}
            -DZIP=${zip_file}
            -DSTAGE=${CMAKE_CURRENT_BINARY_DIR}/win32-zip
            "-DDLLS=$<TARGET_FILE:zemrak>;$<TARGET_FILE:zemrakAL>;$<TARGET_FILE:zemrakB2>"
            -DREADME=${ZEMRAK_PACKAGING_DIR}/readme.ja.txt
            -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE
            -DICONV=${ZEMRAK_ICONV}
            -DSTRIP=${CMAKE_STRIP}
            -P ${ZEMRAK_PACKAGING_DIR}/win32_zip.cmake
    DEPENDS zemrak zemrakAL zemrakB2
            ${ZEMRAK_PACKAGING_DIR}/win32_zip.cmake
            ${ZEMRAK_PACKAGING_DIR}/readme.ja.txt
            ${PROJECT_SOURCE_DIR}/LICENSE
    COMMENT "Packing ${zip_name}.zip"
    VERBATIM)
  add_custom_target(win32-zip DEPENDS ${zip_file})
  return()
endif()

set(CPACK_PACKAGE_NAME zemrak)
set(CPACK_PACKAGE_VERSION ${ZEMRAK_RELEASE})
# Write every value as it stands (the ignore patterns hold backslashes).
set(CPACK_VERBATIM_VARIABLES ON)
# Only the source archive: the Linux binary packages are Debian's, built
# from debian/ with dpkg-buildpackage.
set(CPACK_BINARY_STGZ OFF)
set(CPACK_BINARY_TGZ OFF)
set(CPACK_BINARY_TZ OFF)

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME zemrak-${ZEMRAK_RELEASE})
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" source_regex "${PROJECT_SOURCE_DIR}")
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" binary_regex "${PROJECT_BINARY_DIR}")
set(CPACK_SOURCE_IGNORE_FILES
  "^${source_regex}/\\.git(/|$)"
  "^${source_regex}/build[^/]*(/|$)"
  "^${source_regex}/out(/|$)"
  # Campaign corpora of the fuzz targets stay on the machine that ran them.
  "^${source_regex}/fuzz/corpus(/|$)"
  "^${binary_regex}(/|$)"
  # What dpkg-buildpackage leaves in a tree it built in.
  "^${source_regex}/obj-[^/]*(/|$)"
  "^${source_regex}/debian/(\\.debhelper|tmp|libzemrak2|libzemrak-dev|zemrak-unfold)(/|$)"
  "^${source_regex}/debian/(files|debhelper-build-stamp|[^/]*\\.substvars|[^/]*\\.debhelper\\.log)$"
  "\\.swp$"
  "~$")

include(CPack)
