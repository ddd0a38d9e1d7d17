# CPack: a Debian package of the install layout (scripts/package configures a build folder
# for it: the program in /usr/games, Debian's hardened flags, then cpack -G DEB). The
# shared-library dependencies come from dpkg-shlibdeps; what the program loads itself at run
# time is named by hand: the fonts it draws its text and icons with, and the OpenGL and EGL
# libraries libepoxy and SDL open (dlopen) for the window and the offscreen pictures, and
# libudev, which SDL opens to find game controllers as they are plugged in.
# With SOURCE_DATE_EPOCH set, cpack stamps every file with it: the same package from any
# build folder.

set(CPACK_PACKAGE_NAME "curbside")
set(CPACK_PACKAGE_VENDOR "The Curbside developers")
set(CPACK_PACKAGE_CONTACT "The Curbside developers <curbside@users.noreply.github.com>")
# Debian's synopsis: a phrase without an article, not repeated by the text under it.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "driving game of pick-ups and drop-offs in a city")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/curbside/curbside")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_GENERATOR "DEB")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # curbside_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-dejavu-core, fonts-league-spartan, fonts-inter, fonts-material-design-icons-iconfont, fonts-fork-awesome, libgl1, libegl1, libudev1")
# The text under the synopsis (CPack puts the synopsis first).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Curbside is a 3D driving game set in a city. Drive to the pick-up point, stand
still until the passenger is in, then take them to the drop-off point before
the countdown ends. Ten timed levels unlock one after another; the coins they
earn buy vehicles and drivers, and a daily reward ladder pays those who come
back. The game shows test advertisements, with a consent dialog.
.
It plays with the keyboard, the mouse or a game controller, in a window drawn
with OpenGL 3.3.")

include(CPack)
