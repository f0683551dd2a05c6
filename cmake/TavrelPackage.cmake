# The Debian package: `make package` (or cpack in the build tree) packs an install under /usr.
# The library dependencies come from dpkg-shlibdeps; what it cannot see is named here.
set(TAVREL_PACKAGE_MAINTAINER "Tavrel developers <packaging@tavrel.example>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrel)
set(CPACK_PACKAGE_VENDOR "Tavrel")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TAVREL_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "choose and rate refrigeration and air-conditioning equipment")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Tavrel is a desktop program with which refrigeration and air-conditioning\n\
engineers choose and rate a maker's compressors, condensing units, heat\n\
pumps and valves, and run seasonal (SEPR, SCOP, IPLV, ESEER) and running-cost\n\
studies, with reports to PDF, to a printer and to spreadsheet files.\n\
tavrel-cli is the same engine on the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TAVREL_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The spreadsheet workbooks are written by libxlsxwriter (dpkg-shlibdeps finds it too).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libxlsxwriter4")
if(TAVREL_WITH_QT)
  # The window-system plugins Tavrel uses (xcb, offscreen, wayland) come with libqt6gui6, which
  # dpkg-shlibdeps finds; Qt's own translations (message-box buttons, file dialogs) are loaded at
  # run time, out of its sight, and are named here.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, libxlsxwriter4")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, hicolor-icon-theme")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The copyright file (machine-readable: Tavrel's licence and the published data it carries) and
# the changelog, where Debian keeps them. Tavrel is packaged by its own developers (a native
# package), so its changelog is changelog.gz, compressed as Debian does (-9n: the same bytes
# from the same text).
set(TAVREL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tavrel)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
execute_process(COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog
  OUTPUT_FILE ${CMAKE_BINARY_DIR}/changelog.gz RESULT_VARIABLE gzip_result)
if(NOT gzip_result EQUAL 0)
  message(FATAL_ERROR "gzip packaging/changelog failed (make deps installs gzip)")
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${TAVREL_DOC_DIR})
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
