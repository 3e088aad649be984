# The Debian package of the station: the station folder under /opt/quorvel, a desktop entry and
# its icon, and the Debian packages it needs at run time.
#   cmake --build build --target package      (gives build/quorvel_<version>_<arch>.deb)
#
# The desktop entry and the icon go to absolute system folders, so they form a component of
# their own that a plain `cmake --install` of a station folder leaves out.
set(QV_PACKAGE_PREFIX /opt/quorvel)
install(FILES ${CMAKE_SOURCE_DIR}/res/package/quorvel.desktop DESTINATION /usr/share/applications
        COMPONENT system EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_SOURCE_DIR}/res/package/quorvel.svg DESTINATION /usr/share/icons/hicolor/scalable/apps
        COMPONENT system EXCLUDE_FROM_ALL)
# The station writes its trace log and daily error files into logs/ beside the program, as
# whichever user runs it: the folder is writable by all, sticky like /tmp.
install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/logs\")
  execute_process(COMMAND chmod 1777 \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/logs\")"
        COMPONENT system EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quorvel")
set(CPACK_PACKAGE_CONTACT "Quorvel developers <quorvel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Serving-control station of a restaurant POS")
set(CPACK_PACKAGE_DESCRIPTION "Quorvel is the full-screen program at the pass between kitchen and dining room: it shows\
 every unserved dish of the POS database as a picture button, marks dishes as served and hands\
 serving tickets to the POS print service.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${QV_PACKAGE_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the ODBC driver of the POS database,
# and the CJK fonts of the dish names.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "odbc-mariadb, unixodbc, fonts-noto-cjk")
# One package holding the station folder (the default component) and the system files.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified system)
include(CPack)
