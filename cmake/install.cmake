# Installation: the program and what desktops and software centres read about it.
#   cmake --install <build dir> [--prefix <prefix>]
#
#   bin/lettrune
#   bin/lettrune-list                                   the command-line program
#   share/applications/lettrune.desktop                 the desktop entry
#   share/metainfo/io.github.lettrune.lettrune.metainfo.xml   AppStream, for software centres
#   share/icons/hicolor/<n>x<n>/apps/lettrune.png       n = 16, 32 (the 16-colour window and
#                                                        tray pictures), 48, 64, 128, 256
#   share/icons/hicolor/scalable/apps/lettrune.svg
#   share/man/man1/lettrune.1.gz, lettrune-list.1.gz    the manual pages
#   share/doc/lettrune/copyright, changelog.gz
include(GNUInstallDirs)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS lettrune lettrune-list RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/assets/lettrune.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/io.github.lettrune.lettrune.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/lettrune-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME lettrune.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/lettrune.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual page and the changelog go compressed, as Debian keeps them (gzip -9n: no
# name or date inside, so the same sources give the same files).
if(UNIX)
  find_program(LETTRUNE_GZIP gzip REQUIRED)
  set(compressed)
  foreach(pair "docs/lettrune.1:lettrune.1.gz" "docs/lettrune-list.1:lettrune-list.1.gz"
               "assets/package/changelog:changelog.gz")
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 output)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${output}
                       COMMAND ${LETTRUNE_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/${source} > ${CMAKE_BINARY_DIR}/${output}
                       DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
    list(APPEND compressed ${CMAKE_BINARY_DIR}/${output})
  endforeach()
  add_custom_target(lettrune_compressed_docs ALL DEPENDS ${compressed})
  install(FILES ${CMAKE_BINARY_DIR}/lettrune.1.gz ${CMAKE_BINARY_DIR}/lettrune-list.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/package/copyright ${CMAKE_BINARY_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/lettrune)
endif()

# On Windows the program file itself carries the icon, from a resource.
if(WIN32)
  target_sources(lettrune PRIVATE ${PROJECT_SOURCE_DIR}/assets/lettrune.rc)
endif()
