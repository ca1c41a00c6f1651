# Installing the program as a desktop program, and its Debian package.
#   cmake --install build --prefix /usr       (DESTDIR=... for a scratch root)
#   cd build && cpack -G DEB                  -> vellorin_<version>_<arch>.deb
#
# Installed layout (prefix /usr):
#   bin/vellorin, bin/vellorin-tool
#   share/vellorin/cache/missing.html        the shipped page; see app/ProgramFiles.h for
#                                            how the program finds it and where each user's
#                                            configuration and cache go
#   share/applications/<id>.desktop, share/metainfo/<id>.metainfo.xml
#   share/icons/hicolor/<size>/apps/<id>.png and scalable/apps/<id>.svg
#   share/man/man1/vellorin.1.gz, vellorin-tool.1.gz

set(_resources ${PROJECT_SOURCE_DIR}/resources)
set(_generated ${CMAKE_BINARY_DIR}/package)

install(TARGETS vellorin vellorin-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_resources}/missing.html DESTINATION ${CMAKE_INSTALL_DATADIR}/vellorin/cache)
install(FILES ${_resources}/${VELLORIN_DESKTOP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${_resources}/${VELLORIN_DESKTOP_ID}.metainfo.xml.in
               ${_generated}/${VELLORIN_DESKTOP_ID}.metainfo.xml @ONLY)
install(FILES ${_generated}/${VELLORIN_DESKTOP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(_size ${VELLORIN_ICON_SIZES})
  install(FILES ${VELLORIN_ICON_DIR}/${_size}x${_size}/apps/${VELLORIN_DESKTOP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps)
endforeach()
install(FILES ${VELLORIN_ICON_DIR}/scalable/apps/${VELLORIN_DESKTOP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages, compressed as Debian installs them.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(_manPages)
foreach(_page vellorin.1 vellorin-tool.1)
  configure_file(${_resources}/${_page}.in ${_generated}/${_page} @ONLY)
  add_custom_command(OUTPUT ${_generated}/${_page}.gz
    COMMAND ${GZIP_PROGRAM} -9nkf ${_generated}/${_page}
    DEPENDS ${_generated}/${_page}
    VERBATIM)
  list(APPEND _manPages ${_generated}/${_page}.gz)
endforeach()
add_custom_target(manpages ALL DEPENDS ${_manPages})
install(FILES ${_manPages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package. Its dependencies are the packages of the shared libraries the two
# programs link (dpkg-shlibdeps), plus what is loaded at run time: Qt's display plugins
# and the fonts that stand in for Arial, Times New Roman and Courier New.
set(PACKAGE_MAINTAINER "Brindlewick Vellorin developers" CACHE STRING
    "The Maintainer field of the Debian package (\"Name <address>\")")
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "vellorin")
set(CPACK_PACKAGE_VENDOR "Brindlewick")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Brindlewick shop companion: news in the tray and the sales dashboard")
# The first line of the package's description is the summary above; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A desktop companion for the owner of a Brindlewick online shop. It lives in
the tray, asks the shop's server for news at start-up, every ten minutes and
on request, and pops up a notifier when there is news. Its main window shows
the shop's sales dashboard in the program's own HTML 4 viewer engine.
.
vellorin-tool runs the stages of that engine on the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "net")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")
# Opening links with the desktop, and a keyring that keeps the shop's secret.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, gnome-keyring")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
