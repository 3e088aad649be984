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
# The installed folder is root's: a station user keeps the files it writes (settings, logs)
# in a folder of its own (README), so nothing here is writable by others.

# Files an installer edits are conffiles: an upgrade keeps an edited one (dpkg asks). A purge
# removes what the station wrote into its folder when run as root (postrm).
file(GLOB QV_ATTRIBUTE_FILES RELATIVE ${CMAKE_SOURCE_DIR}/res/station ${CMAKE_SOURCE_DIR}/res/station/DishAttributeEntry*.ini)
set(QV_CONFFILES config.ini log4cplus.properties ${QV_ATTRIBUTE_FILES})
list(SORT QV_CONFFILES)
set(QV_CONFFILES_TEXT "")
foreach(file IN LISTS QV_CONFFILES)
  string(APPEND QV_CONFFILES_TEXT "${QV_PACKAGE_PREFIX}/${file}\n")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/package/conffiles "${QV_CONFFILES_TEXT}")
configure_file(${CMAKE_SOURCE_DIR}/res/package/postrm ${CMAKE_BINARY_DIR}/package/postrm COPYONLY)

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
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${CMAKE_BINARY_DIR}/package/conffiles;${CMAKE_BINARY_DIR}/package/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the ODBC driver of the POS database,
# and the CJK fonts of the dish names.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "odbc-mariadb, unixodbc, fonts-noto-cjk")
# One package holding the station folder (the default component) and the system files.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified system)
include(CPack)
