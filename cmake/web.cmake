# The browser build (configured through emcmake by scripts/web/build.sh): the game alone, on the
# wasm libraries scripts/web/build-libs.sh made under ZALVORIA_WEB_PREFIX. They stand in under
# the names the desktop build finds them by, so src/ links the same targets in both builds.
set(ZALVORIA_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-libs/prefix" CACHE PATH
    "Where the wasm libraries are")
if(NOT EXISTS "${ZALVORIA_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no wasm libraries under ${ZALVORIA_WEB_PREFIX}: run scripts/web/build-libs.sh")
endif()

function(zalvoria_web_library target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${ZALVORIA_WEB_PREFIX}/lib/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${ZALVORIA_WEB_PREFIX}/include;${ZALVORIA_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
zalvoria_web_library(SDL2::SDL2 libSDL2.a)
zalvoria_web_library(zalvoria_web_freetype libfreetype.a)
zalvoria_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a zalvoria_web_freetype SDL2::SDL2)
zalvoria_web_library(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2)
zalvoria_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a SDL2::SDL2)
zalvoria_web_library(PkgConfig::BOX2D libbox2d.a)
zalvoria_web_library(PkgConfig::SQLITE3 libsqlite3.a)
zalvoria_web_library(PkgConfig::FRIBIDI libfribidi.a)
set_property(TARGET PkgConfig::FRIBIDI APPEND PROPERTY
  INTERFACE_INCLUDE_DIRECTORIES "${ZALVORIA_WEB_PREFIX}/include/fribidi")
# Header-only: Debian's nlohmann-json3-dev, copied apart from the host's other headers.
if(NOT EXISTS /usr/include/nlohmann/json.hpp)
  message(FATAL_ERROR "nlohmann/json.hpp is missing (Debian's nlohmann-json3-dev)")
endif()
file(COPY /usr/include/nlohmann DESTINATION "${CMAKE_BINARY_DIR}/web-include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_BINARY_DIR}/web-include")
# One thread in a page.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Exceptions as wasm's own instructions: smaller and faster than emulating them in JavaScript,
# and every browser that runs the game has them. ("js" emulates them, as ASYNCIFY would need.)
set(ZALVORIA_WEB_EXCEPTIONS wasm CACHE STRING "How the page throws: wasm or js")
if(ZALVORIA_WEB_EXCEPTIONS STREQUAL "js")
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions)
else()
  add_compile_options(-fwasm-exceptions)
  add_link_options(-fwasm-exceptions)
endif()
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Optimised across the whole program at the link, for size (scripts/web/build.sh picks
# MinSizeRel): about 90 kB less to send on a first visit than -O3 without it, for 20 s more
# link and no slower frames.
add_compile_options(-flto)
add_link_options(-flto)
