# Debian packages by CPack, split the way Debian splits its games:
#   zalvoria         the game and the authoring tool (section games)
#   zalvoria-data    the assets, the same for every architecture
#   zalvoria-server  the leaderboard server and its service
# and a -dbgsym package of debug information beside each program package. Made with
# `cpack -G DEB` in a build tree configured by the `package` preset (`make package`).
set(CPACK_PACKAGE_NAME "zalvoria")
set(CPACK_PACKAGE_VENDOR "The Zalvoria developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
# No CPACK_PACKAGE_DESCRIPTION_SUMMARY: each package's description starts with its own synopsis.
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/COPYING")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_GENERATOR "DEB")
# The DEBUGINFO packages strip the programs, keeping what they take out.
set(CPACK_THREADS 0)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data server)
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE "${ZALVORIA_DEBIAN_REVISION}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Zalvoria developers <developers@zalvoria.invalid>")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# dpkg-shlibdeps finds the libraries the programs link; what they open themselves is below.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(ZALVORIA_DEB_VERSION "${PROJECT_VERSION}-${ZALVORIA_DEBIAN_REVISION}")

set(CPACK_DEBIAN_GAME_PACKAGE_NAME "zalvoria")
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_GAME_DEBUGINFO_PACKAGE ON)
# Loaded with dlopen, so dpkg-shlibdeps cannot see them: SDL_mixer with the first sound,
# libcurl with the first leaderboard call; the three faces the text is drawn in; and the voice
# data of espeak-ng (the library itself is linked, so dpkg-shlibdeps finds libespeak-ng1).
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS
  "zalvoria-data (= ${ZALVORIA_DEB_VERSION}), libsdl2-mixer-2.0-0, libcurl4, fonts-dejavu-core, fonts-sil-andika, fonts-opendyslexic, espeak-ng-data")
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "")
set(CPACK_DEBIAN_GAME_PACKAGE_SUGGESTS "zalvoria-server")
set(CPACK_COMPONENT_GAME_DESCRIPTION "arithmetic practice game for children
Zalvoria is an arithmetic practice game for children from 6 to 12. A child
works through sets of sums (addition, subtraction, multiplication and
division, with whole and decimal numbers), each drawn as a school book writes
it, in a column or under a division bracket, and types the answers on a big
keypad. Experience, ranks and gems reward every question solved, and a
competition and two leaderboards come with it.
.
This package holds the game and zalvoria-gen, the tool that makes its
question sets.")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME "zalvoria-data")
set(CPACK_DEBIAN_DATA_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE "all")
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DATA_PACKAGE_DEPENDS "")
set(CPACK_COMPONENT_DATA_DESCRIPTION "arithmetic practice game for children - data
Zalvoria is an arithmetic practice game for children from 6 to 12.
.
This package holds the game's pictures and its forty question sets.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME "zalvoria-server")
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION "net")
set(CPACK_DEBIAN_SERVER_DEBUGINFO_PACKAGE ON)
# Its maintainer scripts enable and start the service with deb-systemd-helper.
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "init-system-helpers (>= 1.52)")
set(CPACK_COMPONENT_SERVER_DESCRIPTION "leaderboard server for the Zalvoria game
Zalvoria is an arithmetic practice game for children from 6 to 12.
.
This package holds zalvoria-server, which keeps the logins, chosen names and
the two leaderboards of every game that points at it, in one SQLite file or
in a shared Redis. It needs no internet connection, so a class can share its
boards on the school's network. It runs as a systemd service of its own user,
listening on this computer only until /etc/default/zalvoria-server says
otherwise.")
set(ZALVORIA_SERVER_CONTROL "${CMAKE_BINARY_DIR}/server-control")
file(MAKE_DIRECTORY "${ZALVORIA_SERVER_CONTROL}")
file(WRITE "${ZALVORIA_SERVER_CONTROL}/conffiles" "${ZALVORIA_DEFAULTS_FILE}\n")
foreach(script IN ITEMS postinst prerm postrm)
  file(COPY "${ZALVORIA_PACKAGING_SOURCE}/zalvoria-server.${script}"
    DESTINATION "${ZALVORIA_SERVER_CONTROL}"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                     WORLD_READ WORLD_EXECUTE)
  file(RENAME "${ZALVORIA_SERVER_CONTROL}/zalvoria-server.${script}"
    "${ZALVORIA_SERVER_CONTROL}/${script}")
endforeach()
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
  "${ZALVORIA_SERVER_CONTROL}/conffiles;${ZALVORIA_SERVER_CONTROL}/postinst;${ZALVORIA_SERVER_CONTROL}/prerm;${ZALVORIA_SERVER_CONTROL}/postrm")

include(CPack)
