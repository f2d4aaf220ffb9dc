# The browser build's page, included by src/CMakeLists.txt: acre.js and acre.wasm from the same
# layers as the desktop's executable, and acre.data with the game's files, which the page's
# virtual file system holds at /res (the shipped tree) and /gen (what the build makes: the
# compiled tables and the font subset). The bundled server folder is served beside the page
# instead (scripts/build-web), as a real server would be.
set(web_gen ${PROJECT_BINARY_DIR}/res)
target_compile_definitions(acre_app PRIVATE ACRE_RES_DIR="/res" ACRE_GENERATED_RES_DIR="/gen")

set(font_source /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
file(GLOB_RECURSE font_texts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/res/ui/*.json
     ${PROJECT_SOURCE_DIR}/data/tables/*.csv ${PROJECT_SOURCE_DIR}/src/*.cpp
     ${PROJECT_SOURCE_DIR}/src/*.h)
add_custom_command(OUTPUT ${web_gen}/font/acre-zh.ttf
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/web/subset-font ${font_source} ${web_gen}/font/acre-zh.ttf
          ${PROJECT_SOURCE_DIR}/res/ui ${PROJECT_SOURCE_DIR}/data/tables ${PROJECT_SOURCE_DIR}/src
  DEPENDS ${font_texts} ${PROJECT_SOURCE_DIR}/scripts/web/subset-font
  COMMENT "Making the font subset" VERBATIM)
add_custom_target(acre_web_font DEPENDS ${web_gen}/font/acre-zh.ttf)

add_executable(acre app/web/main.cpp)
target_link_libraries(acre PRIVATE acre_app)
add_dependencies(acre acre_web_font acre_tables)
set(web_dir ${PROJECT_SOURCE_DIR}/web)
target_link_options(acre PRIVATE
  -sFETCH=1 -sFORCE_FILESYSTEM=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=1
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_acre_host_answer,_acre_run_script,_acre_back,_acre_context_restored,_acre_page_resized,_acre_recording,_acre_file_arrived"
  "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString"
  # A self-built SDL needs these from emscripten's library (audio resumes on the first tap);
  # named in a file, as their "$" would not pass the shell unharmed.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library-funcs.json
  "SHELL:--pre-js ${web_dir}/storage.js" "SHELL:--pre-js ${web_dir}/pre.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/src/engine/web/video.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/res@/res"
  "SHELL:--exclude-file ${PROJECT_SOURCE_DIR}/res/server"
  # Served beside the page instead (scripts/build-web): the music comes after the start, a
  # film when it is played.
  "SHELL:--exclude-file ${PROJECT_SOURCE_DIR}/res/Sound/beijing.mp3"
  "SHELL:--exclude-file ${PROJECT_SOURCE_DIR}/res/video"
  "SHELL:--preload-file ${web_gen}@/gen")
set_property(TARGET acre APPEND PROPERTY LINK_DEPENDS ${web_dir}/storage.js ${web_dir}/pre.js
             ${web_dir}/library-funcs.json ${PROJECT_SOURCE_DIR}/src/engine/web/video.js)
