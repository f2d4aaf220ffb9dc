# The libraries of the browser build, made by scripts/build-web-libs into ACRE_WEB_PREFIX.
# They get the target names of the native build, so the layers link the same names on both
# platforms. Each is linked by its full path: emscripten maps -lSDL2 and the like to its own
# ports, which download from the internet.
if(NOT ACRE_WEB_PREFIX)
  message(FATAL_ERROR "ACRE_WEB_PREFIX must name the output of scripts/build-web-libs")
endif()

# Our SDL2's headers must come before emscripten's own SDL headers, which emcc adds as system
# folders: the libraries' folders are plain -I folders.
set(CMAKE_NO_SYSTEM_FROM_IMPORTED ON)
# What the toolchain's C++ library lacks, for every source.
add_compile_options(-include ${PROJECT_SOURCE_DIR}/src/platform/web/Compat.h)

function(acre_web_lib target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${ACRE_WEB_PREFIX}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES "${ACRE_WEB_PREFIX}/include;${ACRE_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

acre_web_lib(ZLIB::ZLIB libz.a)
acre_web_lib(PkgConfig::MINIZIP libminizip.a ZLIB::ZLIB)
acre_web_lib(SQLite::SQLite3 libsqlite3.a)
acre_web_lib(PkgConfig::PLIST libplist-2.0.a)
acre_web_lib(acre_web_md libmd.a)
acre_web_lib(acre_web_freetype libfreetype.a ZLIB::ZLIB)
acre_web_lib(PkgConfig::SDL2 libSDL2.a)
acre_web_lib(PkgConfig::SDL2_TTF libSDL2_ttf.a PkgConfig::SDL2 acre_web_freetype)
acre_web_lib(PkgConfig::SDL2_IMAGE libSDL2_image.a PkgConfig::SDL2)
acre_web_lib(PkgConfig::SDL2_MIXER libSDL2_mixer.a PkgConfig::SDL2)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${ACRE_WEB_PREFIX}/include)
add_library(fmt::fmt INTERFACE IMPORTED GLOBAL)
set_target_properties(fmt::fmt PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${ACRE_WEB_PREFIX}/include
  INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY)

# What the platform and engine layers need beyond the shared libraries: on the desktop libcurl,
# OpenSSL, fontconfig and threads; in the browser its fetch (over emscripten_fetch) and MD5 from
# libmd.
set(ACRE_PLATFORM_LIBS acre_web_md)
set(ACRE_ENGINE_LIBS PkgConfig::SDL2_MIXER)
