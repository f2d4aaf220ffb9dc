# Sources of the desktop that the browser build replaces with its own, which live in a web/
# folder of the same layer and are compiled only there.
set(ACRE_DESKTOP_ONLY "/platform/Curl[A-Za-z]*\\.cpp$" "/platform/FileDownloader\\.cpp$"
    "/platform/StreamHasher\\.cpp$" "/platform/Md5OpenSsl\\.cpp$" "/framework/Crypto\\.cpp$"
    "/platform/CrashSignals\\.cpp$" "/engine/DefaultFont\\.cpp$" "/engine/FrameLoopRun\\.cpp$"
    "/engine/MixerLibrary\\.cpp$" "/engine/Ffmpeg[A-Za-z]*\\.cpp$" "/engine/FilmDecoder\\.cpp$")

# The warnings every layer, its tests and the tools are built with.
set(ACRE_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Woverloaded-virtual)
if(ACRE_WERROR)
  list(APPEND ACRE_WARNINGS -Werror)
endif()

# One static library per layer, made of every .cpp below src/<layer>. A layer links only the
# layers above it (platform, engine, ui, framework, model, view, app), never one below.
function(acre_layer name)
  cmake_parse_arguments(L "" "" "DEPS;EXCLUDE" ${ARGN})
  # The patterns are matched below the source folder ("/app/web/main.cpp"), so that a clone
  # in a folder named like one of them keeps its sources.
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  list(TRANSFORM sources PREPEND "/")
  if(EMSCRIPTEN)
    list(APPEND L_EXCLUDE ${ACRE_DESKTOP_ONLY})
  else()
    list(APPEND L_EXCLUDE "/web/")
  endif()
  foreach(ex IN LISTS L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ex}")
  endforeach()
  list(TRANSFORM sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR})
  # A layer with no sources yet is an interface library, so the tree builds while it grows.
  if(sources)
    add_library(acre_${name} STATIC ${sources})
    target_include_directories(acre_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(acre_${name} PUBLIC ${L_DEPS})
    target_compile_options(acre_${name} PRIVATE ${ACRE_WARNINGS})
  else()
    add_library(acre_${name} INTERFACE)
    target_include_directories(acre_${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(acre_${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# One GoogleTest executable per layer, made of every .cpp below tests/<layer>.
function(acre_layer_tests name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_compile_options(${name}_tests PRIVATE ${ACRE_WARNINGS})
  target_link_libraries(${name}_tests PRIVATE acre_${name} ${T_DEPS} GTest::gtest GTest::gmock
                        acre_test_support)
  target_compile_definitions(${name}_tests PRIVATE
    ACRE_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ACRE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # The time zone and the SDL drivers are set by the tests' own main (tests/support).
  # Labelled by layer: `ctest -L model` runs one layer's tests.
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name})
endfunction()
