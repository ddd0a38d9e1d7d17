# CPack: a Debian package of the install layout (cpack -G DEB in the build folder, or
# cmake --build <dir> --target package). The shared-library dependencies come from
# dpkg-shlibdeps; the fonts the game draws its text and icons with are named by hand.

set(CPACK_PACKAGE_NAME "curbside")
set(CPACK_PACKAGE_VENDOR "The Curbside developers")
set(CPACK_PACKAGE_CONTACT "The Curbside developers <curbside@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/curbside/curbside")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_GENERATOR "DEB")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # curbside_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-dejavu-core, fonts-league-spartan, fonts-inter, fonts-material-design-icons-iconfont, fonts-fork-awesome")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${PROJECT_DESCRIPTION}
 Drive to the pick-up point, stand still until the passenger is in, then take
 them to the drop-off point before the countdown ends.")

include(CPack)
