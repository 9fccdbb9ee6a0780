# Installation: the program, its desktop entry and its icons for Linux desktops.
#   cmake --install <build dir> --prefix <prefix>
include(GNUInstallDirs)

install(TARGETS lettrune RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/assets/lettrune.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 32)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/lettrune-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME lettrune.png)
endforeach()

# On Windows the program file itself carries the icon, from a resource.
if(WIN32)
  target_sources(lettrune PRIVATE ${PROJECT_SOURCE_DIR}/assets/lettrune.rc)
endif()
