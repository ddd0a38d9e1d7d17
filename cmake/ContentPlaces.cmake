# Where the program looks for its content, in this order (after a folder named by --content):
# next to its executable (the installed layout: bin/ and share/curbside/), the packager's
# folder CURBSIDE_CONTENT_DIR if set, and the source tree when the program runs from a build
# folder (found at run time from the CMakeCache.txt above it: no path of the build machine is
# compiled in). The places are written into a generated header, build_places.hpp.

set(CURBSIDE_CONTENT_DIR "" CACHE PATH
    "An absolute folder the program also looks in for its content (for packages that keep it \
outside share/curbside); empty for none")
if(CURBSIDE_CONTENT_DIR AND NOT IS_ABSOLUTE "${CURBSIDE_CONTENT_DIR}")
    message(FATAL_ERROR "CURBSIDE_CONTENT_DIR must be an absolute folder, not ${CURBSIDE_CONTENT_DIR}")
endif()

# The content's install folder as seen from the binary's.
set(CURBSIDE_INSTALL_CONTENT "${CMAKE_INSTALL_DATADIR}/curbside")
file(RELATIVE_PATH curbside_installed_content "${CMAKE_INSTALL_FULL_BINDIR}"
    "${CMAKE_INSTALL_FULL_DATADIR}/curbside")

set(curbside_generated "${CMAKE_BINARY_DIR}/generated")
configure_file("${CMAKE_CURRENT_LIST_DIR}/build_places.hpp.in"
    "${curbside_generated}/build_places.hpp" @ONLY)
include_directories("${curbside_generated}")
