# A Debian package of the installed layout: cmake --build build --target package
# (or cpack in the build folder) writes pravex_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pravex)
set(CPACK_PACKAGE_VENDOR "Pravex")
set(CPACK_PACKAGE_CONTACT "Pravex developers <pravex@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Builds SDCC 8051 projects of the host IDE from the command line")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# The plug-in drives the system's SDCC; run needs the simulator. Library dependencies are
# read from the binaries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "sdcc, sdcc-ucsim")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
