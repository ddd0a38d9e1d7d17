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
    "${curbside_dist}/debian/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# The manual page and the changelog are installed compressed, as Debian keeps them: gzip -9n
# writes neither the file's name nor its time, so every build gives the same bytes.
find_program(GZIP gzip)
set(curbside_changelog "${CMAKE_BINARY_DIR}/changelog")
if(GZIP)
    add_custom_command(OUTPUT "${curbside_changelog}.gz"
        COMMAND "${CMAKE_COMMAND}" -E copy "${curbside_dist}/debian/changelog" "${curbside_changelog}"
        COMMAND "${GZIP}" -9nf "${curbside_changelog}"
        DEPENDS "${curbside_dist}/debian/changelog"
        COMMENT "The changelog, compressed")
    add_custom_target(curbside_changelog ALL DEPENDS "${curbside_changelog}.gz")
    install(FILES "${curbside_changelog}.gz" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
else()
    message(STATUS "gzip not found: the changelog and the manual page are installed uncompressed")
    install(FILES "${curbside_dist}/debian/changelog" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
endif()

# The manual page, made from the program's own --help-all (every command's options) and
# --version and the sections of
# curbside.h2m; its date is SOURCE_DATE_EPOCH's when that is set (help2man reads it).
find_program(HELP2MAN help2man)
if(HELP2MAN)
    set(curbside_man "${CMAKE_BINARY_DIR}/curbside.6")
    set(curbside_man_installed "${curbside_man}")
    set(curbside_compress_man)
    if(GZIP)
        set(curbside_man_installed "${curbside_man}.gz")
        set(curbside_compress_man COMMAND "${GZIP}" -9nf "${curbside_man}")
    endif()
    add_custom_command(OUTPUT "${curbside_man_installed}"
        COMMAND "${HELP2MAN}" --no-info --section 6 --source "Curbside" --help-option=--help-all
            --name "a driving game of pick-ups and drop-offs in a city"
            --include "${curbside_dist}/linux/curbside.h2m"
            --output "${curbside_man}" "$<TARGET_FILE:curbside>"
        ${curbside_compress_man}
        DEPENDS curbside "${curbside_dist}/linux/curbside.h2m"
        COMMENT "Manual page from curbside --help")
    add_custom_target(curbside_man ALL DEPENDS "${curbside_man_installed}")
    install(FILES "${curbside_man_installed}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
else()
    message(STATUS "help2man not found: no manual page")
endif()
