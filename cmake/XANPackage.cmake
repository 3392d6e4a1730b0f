# A Debian package of the whole install (program, libraries, headers, CMake package, resources
# and the desktop files) under /usr:
#   cmake --build --preset release && (cd build/release && cpack -G DEB)
# Its dependencies are computed from the binaries by dpkg-shlibdeps; the libraries the
# package brings itself are found in its own lib folder.

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "xanrasterpad")
set(CPACK_PACKAGE_VENDOR "XANRasterPad")
set(CPACK_PACKAGE_CONTACT "XANRasterPad developers <xanrasterpad@example.org>" CACHE STRING
    "The package's maintainer field")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Raster picture and icon editor")
set(CPACK_PACKAGE_DESCRIPTION
    "RasterPad draws on PNG, BMP and JPEG pictures and new icons: pen and shape tools in a\nzoomable view, a palette, clear, flip and colour adjustment. The package also holds the\neditor module, its host frameworks and their headers for programs that embed it.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_BINARY_DIR}/lib")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${XAN_PROJECT_URL}")
set(CPACK_STRIP_FILES ON)
include(CPack)
