# cmake --install puts the game under a prefix: the executable in lib/murkhollow, its data
# in share/murkhollow, and a launcher in games that runs it from the data folder. The .deb
# carries the same files, the binary stripped.
include(GNUInstallDirs)

install(TARGETS murkhollow RUNTIME DESTINATION lib/murkhollow)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/murkhollow/assets
        PATTERN icons EXCLUDE)
# Debian keeps games in games/ (on every player's PATH), and lintian holds a games package to it.
set(MURK_INSTALL_GAMESDIR games CACHE STRING "Folder below the prefix for the murkhollow launcher")
install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/murkhollow-launcher.sh
        DESTINATION ${MURK_INSTALL_GAMESDIR} RENAME murkhollow)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/murkhollow.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Software centres read what the game is from its AppStream metainfo.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/io.github.murkhollow.murkhollow.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/murkhollow-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME murkhollow.png)
endforeach()

# Debian wants the licence and a compressed changelog beside every package; gzip -n keeps the
# archive free of time stamps, so the same sources give the same package.
set(MURK_CHANGELOG_GZ ${PROJECT_BINARY_DIR}/changelog.gz)
execute_process(COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog OUTPUT_FILE ${MURK_CHANGELOG_GZ})
set(MURK_MANPAGE_GZ ${PROJECT_BINARY_DIR}/murkhollow.6.gz)
execute_process(COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/murkhollow.6 OUTPUT_FILE ${MURK_MANPAGE_GZ})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
                                                               ${PROJECT_SOURCE_DIR}/packaging/murkhollow.6)
install(FILES ${MURK_MANPAGE_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${MURK_CHANGELOG_GZ}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/murkhollow)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME murkhollow)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "First-person survival in a dark, haunted forest")
# One string: lines of the long description stay under 80 columns, as dpkg shows them.
set(CPACK_PACKAGE_DESCRIPTION "You wake in a dark forest at night. Every ten seconds another ghost\n\
rises among the trees and drifts towards you; a touch costs one of your three\n\
lives. Survive the three-minute countdown to win. A backpack freezes every\n\
ghost for a while, a grail gives an extra life, and loose stones can be pushed\n\
about. Needs OpenGL 4.3.")
set(CPACK_PACKAGE_CONTACT "Murkhollow developers <murkhollow@users.noreply.invalid>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libglfw3, libglew2.2, libbullet3.24, libopenal1, libmpg123-0, libinireader0, libtinyobjloader2rc10, libx11-6")
endif()
include(CPack)
