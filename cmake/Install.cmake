# cmake --install puts the game under a prefix: the executable in lib/murkhollow, its data
# in share/murkhollow, and a launcher in bin that runs it from the data folder.
include(GNUInstallDirs)

install(TARGETS murkhollow RUNTIME DESTINATION lib/murkhollow)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/murkhollow/assets)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/murkhollow-launcher.sh
        DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME murkhollow)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/murkhollow.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/textures/hud/heart_sparkle.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps RENAME murkhollow.png)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME murkhollow)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "First-person survival in a dark, haunted forest")
set(CPACK_PACKAGE_CONTACT "Murkhollow developers <murkhollow@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libglfw3, libglew2.2, libbullet3.24, libopenal1, libmpg123-0, libinireader0, libtinyobjloader2rc10")
endif()
include(CPack)
