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
if(TAVREL_WITH_QT)
  # Qt loads its window-system plugins and its own translations (message-box buttons, file
  # dialogs) at run time, out of dpkg-shlibdeps' sight.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, hicolor-icon-theme")
endif()
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
