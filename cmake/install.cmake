# An installed Zalvoria, laid out as Debian lays out its games:
#   games/zalvoria                     the game (a distribution's games folder)
#   bin/zalvoria-gen, bin/zalvoria-server
#   share/zalvoria/assets/             the pictures and question sets
#   share/applications/, share/metainfo/, share/icons/hicolor/   the menu entry, its software
#                                      centre entry and the icon
#   share/man/man{1,6,8}/              the manual pages
#   share/doc/<package>/               the copyright and the changelog of each package
#   lib/systemd/system/, /etc/default/ the server's service and its flags
# Each file belongs to one component, one per package: `game` (zalvoria), `data`
# (zalvoria-data) and `server` (zalvoria-server); `debug` holds the programs' debug information
# for a plain `cmake --install --strip` (the packages carry theirs in -dbgsym packages).
include(GNUInstallDirs)

# The game finds its assets at ../share/zalvoria/assets from its own folder
# (platform/services/assets.h), so the games folder is one level below the prefix.
set(ZALVORIA_INSTALL_GAMESDIR "games" CACHE STRING "The game's folder, below the prefix")
if(NOT ZALVORIA_INSTALL_GAMESDIR MATCHES "^[^/]+$" OR NOT CMAKE_INSTALL_DATADIR STREQUAL "share")
  message(WARNING "an installed game looks for its assets in ../share/zalvoria/assets from its "
    "program; with ZALVORIA_INSTALL_GAMESDIR=${ZALVORIA_INSTALL_GAMESDIR} and "
    "CMAKE_INSTALL_DATADIR=${CMAKE_INSTALL_DATADIR} it needs --assets")
endif()

set(ZALVORIA_ID "io.github.zalvoria.Zalvoria")
set(ZALVORIA_DATA_SOURCE "${CMAKE_SOURCE_DIR}/data")
set(ZALVORIA_PACKAGING_SOURCE "${CMAKE_SOURCE_DIR}/packaging")
set(ZALVORIA_INSTALL_STAGE "${CMAKE_BINARY_DIR}/install-files")
set(ZALVORIA_DEFAULTS_FILE "${CMAKE_INSTALL_FULL_SYSCONFDIR}/default/zalvoria-server")
set(ZALVORIA_SERVER_PATH "${CMAKE_INSTALL_FULL_BINDIR}/zalvoria-server")

# The release is said once, in project(VERSION); the changelog and the metainfo, which keep
# every release, must name it first.
file(STRINGS "${ZALVORIA_PACKAGING_SOURCE}/changelog" changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^zalvoria \\(${PROJECT_VERSION}-[0-9]+\\) ")
  message(FATAL_ERROR "packaging/changelog begins with \"${changelog_top}\", not release "
    "${PROJECT_VERSION} (project(VERSION) in CMakeLists.txt)")
endif()
string(REGEX REPLACE "^zalvoria \\(${PROJECT_VERSION}-([0-9]+)\\).*" "\\1" ZALVORIA_DEBIAN_REVISION
  "${changelog_top}")
file(READ "${ZALVORIA_DATA_SOURCE}/${ZALVORIA_ID}.metainfo.xml" metainfo_text)
string(REGEX MATCH "<release version=\"[^\"]*\"" metainfo_release "${metainfo_text}")
if(NOT metainfo_release STREQUAL "<release version=\"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "the metainfo's first release is ${metainfo_release}, not "
    "${PROJECT_VERSION} (project(VERSION) in CMakeLists.txt)")
endif()

# Files made from the sources with the release and the install folders in them.
configure_file("${ZALVORIA_DATA_SOURCE}/${ZALVORIA_ID}.metainfo.xml"
  "${ZALVORIA_INSTALL_STAGE}/${ZALVORIA_ID}.metainfo.xml" @ONLY)
configure_file("${ZALVORIA_PACKAGING_SOURCE}/zalvoria-server.service"
  "${ZALVORIA_INSTALL_STAGE}/zalvoria-server.service" @ONLY)

# What is installed gzipped (the manual pages, the changelog) and the icon's pictures are made
# by the build; -n keeps gzip's output the same from one build to the next.
find_program(ZALVORIA_GZIP gzip REQUIRED)
find_program(ZALVORIA_RSVG_CONVERT rsvg-convert)
set(made_files)
foreach(page IN ITEMS zalvoria.6 zalvoria-gen.1 zalvoria-server.8)
  configure_file("${ZALVORIA_DATA_SOURCE}/man/${page}" "${ZALVORIA_INSTALL_STAGE}/man/${page}" @ONLY)
  add_custom_command(OUTPUT "${ZALVORIA_INSTALL_STAGE}/man/${page}.gz"
    COMMAND "${ZALVORIA_GZIP}" -9nkf "${ZALVORIA_INSTALL_STAGE}/man/${page}"
    DEPENDS "${ZALVORIA_INSTALL_STAGE}/man/${page}" VERBATIM)
  list(APPEND made_files "${ZALVORIA_INSTALL_STAGE}/man/${page}.gz")
endforeach()
add_custom_command(OUTPUT "${ZALVORIA_INSTALL_STAGE}/changelog.Debian.gz"
  COMMAND "${ZALVORIA_GZIP}" -9nc "${ZALVORIA_PACKAGING_SOURCE}/changelog"
          > "${ZALVORIA_INSTALL_STAGE}/changelog.Debian.gz"
  DEPENDS "${ZALVORIA_PACKAGING_SOURCE}/changelog" VERBATIM)
list(APPEND made_files "${ZALVORIA_INSTALL_STAGE}/changelog.Debian.gz")
set(ZALVORIA_ICON_SIZES 16 32 48 64 128 256)
set(ZALVORIA_ICON_SVG "${ZALVORIA_DATA_SOURCE}/icons/${ZALVORIA_ID}.svg")
if(ZALVORIA_RSVG_CONVERT)
  foreach(size IN LISTS ZALVORIA_ICON_SIZES)
    set(png "${ZALVORIA_INSTALL_STAGE}/icons/${size}x${size}/${ZALVORIA_ID}.png")
    add_custom_command(OUTPUT "${png}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${ZALVORIA_INSTALL_STAGE}/icons/${size}x${size}"
      COMMAND "${ZALVORIA_RSVG_CONVERT}" -w ${size} -h ${size} -o "${png}" "${ZALVORIA_ICON_SVG}"
      DEPENDS "${ZALVORIA_ICON_SVG}" VERBATIM)
    list(APPEND made_files "${png}")
  endforeach()
else()
  message(WARNING "no rsvg-convert (Debian's librsvg2-bin): the icon is installed as SVG only")
endif()
add_custom_target(zalvoria_install_files ALL DEPENDS ${made_files})

# The programs. `cmake --install --strip` strips them; their debug information goes to
# lib/debug/.build-id/ under the prefix, where debuggers look for it (the `debug` component).
set(ZALVORIA_PROGRAM_COMPONENTS zalvoria=game zalvoria-gen=game zalvoria-server=server)
foreach(entry IN LISTS ZALVORIA_PROGRAM_COMPONENTS)
  string(REPLACE "=" ";" entry "${entry}")
  list(GET entry 0 program)
  list(GET entry 1 component)
  if(NOT TARGET ${program})
    continue()
  endif()
  set(destination "${CMAKE_INSTALL_BINDIR}")
  if(program STREQUAL "zalvoria")
    set(destination "${ZALVORIA_INSTALL_GAMESDIR}")
  endif()
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      include(\"${CMAKE_SOURCE_DIR}/cmake/split_debug.cmake\")
      zalvoria_split_debug(\"$<TARGET_FILE:${program}>\"
        \"\${CMAKE_INSTALL_PREFIX}/lib/debug\" \"${CMAKE_OBJCOPY}\")
    endif()" COMPONENT debug)
  install(TARGETS ${program} RUNTIME DESTINATION "${destination}" COMPONENT ${component})
endforeach()

# The game's package: its menu entry, software centre entry, icon and manual pages.
install(FILES "${ZALVORIA_DATA_SOURCE}/${ZALVORIA_ID}.desktop"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT game)
install(FILES "${ZALVORIA_INSTALL_STAGE}/${ZALVORIA_ID}.metainfo.xml"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo" COMPONENT game)
install(FILES "${ZALVORIA_ICON_SVG}"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps" COMPONENT game)
if(ZALVORIA_RSVG_CONVERT)
  foreach(size IN LISTS ZALVORIA_ICON_SIZES)
    install(FILES "${ZALVORIA_INSTALL_STAGE}/icons/${size}x${size}/${ZALVORIA_ID}.png"
      DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" COMPONENT game)
  endforeach()
endif()
install(FILES "${ZALVORIA_INSTALL_STAGE}/man/zalvoria.6.gz"
  DESTINATION "${CMAKE_INSTALL_MANDIR}/man6" COMPONENT game)
install(FILES "${ZALVORIA_INSTALL_STAGE}/man/zalvoria-gen.1.gz"
  DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT game)

# The data package: the assets, the same on every architecture.
install(DIRECTORY "${ZALVORIA_SOURCE_ASSETS}/"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/zalvoria/assets" COMPONENT data)
install(DIRECTORY "${ZALVORIA_LOCALE_DIR}/"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/zalvoria/assets/locale" COMPONENT data)

# The server's package: its service, run as a user of its own, and its one defaults file.
install(FILES "${ZALVORIA_INSTALL_STAGE}/man/zalvoria-server.8.gz"
  DESTINATION "${CMAKE_INSTALL_MANDIR}/man8" COMPONENT server)
install(FILES "${ZALVORIA_INSTALL_STAGE}/zalvoria-server.service"
  DESTINATION "lib/systemd/system" COMPONENT server)
install(FILES "${ZALVORIA_PACKAGING_SOURCE}/zalvoria-server.default"
  DESTINATION "${CMAKE_INSTALL_FULL_SYSCONFDIR}/default" RENAME zalvoria-server COMPONENT server)

# Every package's copyright and changelog.
foreach(entry IN ITEMS zalvoria=game zalvoria-data=data zalvoria-server=server)
  string(REPLACE "=" ";" entry "${entry}")
  list(GET entry 0 package)
  list(GET entry 1 component)
  install(FILES "${ZALVORIA_PACKAGING_SOURCE}/copyright"
    "${ZALVORIA_INSTALL_STAGE}/changelog.Debian.gz"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${package}" COMPONENT ${component})
endforeach()

# `cmake --build BUILD --target uninstall` removes what the last install of this tree put down
# (install_manifest.txt), and then the folders of its own it leaves empty.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -DPREFIX=${CMAKE_INSTALL_PREFIX}
          -P "${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake"
  VERBATIM)
