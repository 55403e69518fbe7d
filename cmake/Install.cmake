# Install rules: the kernel library with its header, a pkg-config file
# (zemrak.pc) and a CMake package (find_package(zemrak), target
# zemrak::zemrak), the licence and the change log; on Unix also the text
# library (zemrak_text.h, libzemrak_text.a, zemrak-text.pc, target
# zemrak::zemrak_text) and the filter zemrak-unfold with its man page. The
# Debian packages (debian/) are built from these rules.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZEMRAK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/zemrak)

# The header is named relative to the kernel's directory; install() needs
# its full path.
set_target_properties(zemrak PROPERTIES PUBLIC_HEADER ${PROJECT_SOURCE_DIR}/kernel/zemrak.h)
install(TARGETS zemrak EXPORT zemrakTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The text library, where it links the kernel's shared library (the
# default ZEMRAK_DRIVER_KERNEL). Its archive holds the reading rules and the
# join driver too, so it needs only the kernel beside it; its objects are
# position-independent, its symbols hidden: a shared library built with it
# uses the calls without exporting them.
if(TARGET zemrak_text AND ZEMRAK_DRIVER_KERNEL STREQUAL "zemrak")
  set(ZEMRAK_INSTALL_TEXT ON)
  # The archive's code is C++: a C program links the C++ runtime with it, the
  # libraries the C++ compiler adds to a link and the C compiler does not
  # (with g++: stdc++ and m). The installed target names them, since a
  # project without C++ links with the C compiler.
  set(ZEMRAK_TEXT_RUNTIME ${CMAKE_CXX_IMPLICIT_LINK_LIBRARIES})
  list(REMOVE_ITEM ZEMRAK_TEXT_RUNTIME ${CMAKE_C_IMPLICIT_LINK_LIBRARIES})
  list(REMOVE_DUPLICATES ZEMRAK_TEXT_RUNTIME)
  target_link_libraries(zemrak_text INTERFACE "$<INSTALL_INTERFACE:${ZEMRAK_TEXT_RUNTIME}>")
  set_target_properties(zemrak_text PROPERTIES PUBLIC_HEADER ${PROJECT_SOURCE_DIR}/text/zemrak_text.h)
  install(TARGETS zemrak_text EXPORT zemrakTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
endif()

install(EXPORT zemrakTargets NAMESPACE zemrak:: DESTINATION ${ZEMRAK_CMAKE_DIR})

file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/zemrakConfig.cmake @ONLY CONTENT [[
include("${CMAKE_CURRENT_LIST_DIR}/zemrakTargets.cmake")
]])
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/zemrakConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/zemrakConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/zemrakConfigVersion.cmake
  DESTINATION ${ZEMRAK_CMAKE_DIR})

# Paths in the .pc file are relative to its own place, so the installed tree
# can be moved. A distribution's package names its prefix instead: pkg-config
# then recognises /usr/include and the multiarch library folder and leaves
# them out of the flags.
option(ZEMRAK_RELOCATABLE_PC "Paths in the .pc files relative to their own place" ON)
if(ZEMRAK_RELOCATABLE_PC)
  file(RELATIVE_PATH ZEMRAK_PC_TO_PREFIX
    /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
  string(REGEX REPLACE "/$" "" ZEMRAK_PC_TO_PREFIX "${ZEMRAK_PC_TO_PREFIX}")
  set(ZEMRAK_PC_PREFIX "\${pcfiledir}/${ZEMRAK_PC_TO_PREFIX}")
else()
  set(ZEMRAK_PC_PREFIX ${CMAKE_INSTALL_PREFIX})
endif()
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/zemrak.pc @ONLY CONTENT [[
prefix=@ZEMRAK_PC_PREFIX@
libdir=${prefix}/@CMAKE_INSTALL_LIBDIR@
includedir=${prefix}/@CMAKE_INSTALL_INCLUDEDIR@

Name: zemrak
Description: Joins the soft-wrapped lines of Japanese text
Version: @PROJECT_VERSION@
Libs: -L${libdir} -lzemrak
Cflags: -I${includedir}
]])
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zemrak.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

if(ZEMRAK_INSTALL_TEXT)
  # The C++ runtime in Libs, not Libs.private: there is no shared text
  # library, so every link needs it.
  list(TRANSFORM ZEMRAK_TEXT_RUNTIME PREPEND -l OUTPUT_VARIABLE ZEMRAK_TEXT_RUNTIME_FLAGS)
  list(JOIN ZEMRAK_TEXT_RUNTIME_FLAGS " " ZEMRAK_TEXT_RUNTIME_FLAGS)
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/zemrak-text.pc @ONLY CONTENT [[
prefix=@ZEMRAK_PC_PREFIX@
libdir=${prefix}/@CMAKE_INSTALL_LIBDIR@
includedir=${prefix}/@CMAKE_INSTALL_INCLUDEDIR@

Name: zemrak-text
Description: Joins the soft-wrapped lines of Japanese text, a whole text at a time
Version: @PROJECT_VERSION@
Requires: zemrak = @PROJECT_VERSION@
Libs: -L${libdir} -lzemrak_text @ZEMRAK_TEXT_RUNTIME_FLAGS@
Cflags: -I${includedir}
]])
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zemrak-text.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()

install(FILES LICENSE CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(TARGET zemrak-unfold)
  file(RELATIVE_PATH ZEMRAK_BIN_TO_LIB
    /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
  set_target_properties(zemrak-unfold PROPERTIES INSTALL_RPATH "$ORIGIN/${ZEMRAK_BIN_TO_LIB}")
  install(TARGETS zemrak-unfold RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/cli/zemrak-unfold.1
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
