# Install rules: the kernel library with its header, a pkg-config file
# (zemrak.pc) and a CMake package (find_package(zemrak), target
# zemrak::zemrak), the licence and the change log; on Unix also the filter
# zemrak-unfold and its man page. The Debian packages (debian/) are built
# from these rules.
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
option(ZEMRAK_RELOCATABLE_PC "Paths in zemrak.pc relative to its own place" ON)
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

install(FILES LICENSE CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(TARGET zemrak-unfold)
  file(RELATIVE_PATH ZEMRAK_BIN_TO_LIB
    /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
  set_target_properties(zemrak-unfold PROPERTIES INSTALL_RPATH "$ORIGIN/${ZEMRAK_BIN_TO_LIB}")
  install(TARGETS zemrak-unfold RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/cli/zemrak-unfold.1
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
