# Install layout (GNUInstallDirs): the program in bin/, its content in share/curbside/, the
# desktop entry, icons, AppStream metainfo and manual page where desktops and packagers look.
# The whole content folder is installed, so new content needs no rule of its own.

set(CURBSIDE_APP_ID "io.github.curbside.Curbside")
set(curbside_dist "${PROJECT_SOURCE_DIR}/dist")

install(TARGETS curbside RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/content/" DESTINATION "${CURBSIDE_INSTALL_CONTENT}")
install(FILES "${curbside_dist}/linux/${CURBSIDE_APP_ID}.desktop"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${curbside_dist}/linux/${CURBSIDE_APP_ID}.metainfo.xml"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(DIRECTORY "${curbside_dist}/icons/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" "${PROJECT_SOURCE_DIR}/README.md"
    DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# The manual page, made from the program's own --help and --version.
find_program(HELP2MAN help2man)
if(HELP2MAN)
    set(curbside_man "${CMAKE_BINARY_DIR}/curbside.6")
    add_custom_command(OUTPUT "${curbside_man}"
        COMMAND "${HELP2MAN}" --no-info --section 6 --source "Curbside"
            --name "a driving game of pick-ups and drop-offs in a city"
            --include "${curbside_dist}/linux/curbside.h2m"
            --output "${curbside_man}" "$<TARGET_FILE:curbside>"
        DEPENDS curbside "${curbside_dist}/linux/curbside.h2m"
        COMMENT "Manual page from curbside --help")
    add_custom_target(curbside_man ALL DEPENDS "${curbside_man}")
    install(FILES "${curbside_man}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
else()
    message(STATUS "help2man not found: no manual page")
endif()
