# The browser build (scripts/web.sh): the same sources with emscripten, against the libraries of
# the sysroot web_sysroot.sh builds. The page, its script, the .wasm and the packed assets go to
# dist/. No tests here: scripts/test.sh --web drives the page in a headless browser.
set(WEB_SYSROOT "" CACHE PATH "The sysroot web_sysroot.sh built")
if(NOT EXISTS "${WEB_SYSROOT}/.done")
  message(FATAL_ERROR "WEB_SYSROOT is not a finished sysroot: run scripts/web.sh")
endif()

# As the desktop's, less two that the browser's toolchain raises on purpose: the coroutine shim
# uses the experimental names, and EM_ASM names its arguments $0, $1.
set(VOLLEY_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers
  -Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)
set(web_flags -fwasm-exceptions -mtail-call)
add_compile_options(${web_flags})
add_link_options(${web_flags})

# Our libraries only: emscripten's own SDL2 config points at a port this emscripten cannot fetch.
add_library(web_deps INTERFACE)
target_include_directories(web_deps SYSTEM INTERFACE
  ${CMAKE_SOURCE_DIR}/cmake/web ${WEB_SYSROOT}/include ${WEB_SYSROOT}/include/SDL2)
foreach(lib SDL2_mixer SDL2_image SDL2_ttf freetype z SDL2 box2d sqlite3)
  target_link_libraries(web_deps INTERFACE ${WEB_SYSROOT}/lib/lib${lib}.a)
endforeach()

file(GLOB engine_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/*.cpp)
list(FILTER engine_srcs EXCLUDE REGEX "/(http_curl|md5)\\.cpp$")
file(GLOB_RECURSE other_srcs CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/platform/*.cpp ${CMAKE_SOURCE_DIR}/src/core/*.cpp
  ${CMAKE_SOURCE_DIR}/src/game/*.cpp ${CMAKE_SOURCE_DIR}/src/ui/*.cpp
  ${CMAKE_SOURCE_DIR}/src/ads/*.cpp ${CMAKE_SOURCE_DIR}/src/promo/*.cpp
  ${CMAKE_SOURCE_DIR}/src/services/*.cpp ${CMAKE_SOURCE_DIR}/src/app/*.cpp)
# The game is main() and one library of everything else, which the node tests link as well.
list(FILTER other_srcs EXCLUDE REGEX "/app/main\\.cpp$")
add_library(volley_web_lib STATIC ${engine_srcs} ${other_srcs})
target_include_directories(volley_web_lib PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(volley_web_lib PRIVATE ${VOLLEY_WARNINGS})
target_compile_definitions(volley_web_lib PRIVATE VOLLEY_ASSET_DIR="/assets")
target_link_libraries(volley_web_lib PUBLIC web_deps)
add_executable(volley ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
target_compile_options(volley PRIVATE ${VOLLEY_WARNINGS})
target_link_libraries(volley PRIVATE volley_web_lib)

set(dist ${CMAKE_BINARY_DIR}/dist)
set(font_dir /usr/share/fonts/truetype/dejavu)
set_target_properties(volley PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${dist} SUFFIX ".js")
target_link_options(volley PRIVATE
  -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,UTF8ToString]
  # SDL's audio needs these; read from a file, as their names start with $.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/library_funcs.json
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/Sound@/assets/Sound"
  "SHELL:--preload-file ${font_dir}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
  "SHELL:--preload-file ${font_dir}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf")
set_property(TARGET volley APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html)

# The page beside its script, and the demo parameters with the page's own origin for the server.
add_custom_command(TARGET volley POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${dist}/index.html
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dist}/demo
  COMMAND sed "s|http://127.0.0.1:8787|@ORIGIN@|g" ${CMAKE_SOURCE_DIR}/assets/demo/online_params.json
          > ${dist}/demo/online_params.json
  VERBATIM)

# The game's logic tests under node (VOLLEY_WEB_TESTS, scripts/test.sh --web): one program per
# test folder, with the real file system (NODERAWFS), against the same sources. A test file that
# needs what node lacks here is left out, and says why in the line below that finds it: a
# loopback server or another process (sockets and fork), or the HTTP client's curl transport.
option(VOLLEY_WEB_TESTS "Build the logic tests to run under node" OFF)
if(VOLLEY_WEB_TESTS)
  set(gtest_src /usr/src/googletest)
  add_library(web_gtest STATIC ${gtest_src}/googletest/src/gtest-all.cc
    ${gtest_src}/googlemock/src/gmock-all.cc ${gtest_src}/googletest/src/gtest_main.cc)
  target_include_directories(web_gtest SYSTEM PUBLIC
    ${gtest_src}/googletest/include ${gtest_src}/googlemock/include
    PRIVATE ${gtest_src}/googletest ${gtest_src}/googlemock)

  # Its reference picture is the desktop's text, which this FreeType and SDL_ttf (built without
  # HarfBuzz) draw some pixels apart from.
  set(skip_engine --gtest_filter=-ScreenshotTest.FixedSceneMatchesTheReferencePicture)
  enable_testing()
  foreach(layer core game ui services platform ads promo engine)
    file(GLOB test_srcs ${CMAKE_SOURCE_DIR}/tests/${layer}/*.cpp)
    set(kept)
    foreach(src ${test_srcs})
      file(STRINGS ${src} needs REGEX "httplib|loopback_server|promo_fixture|promo_server_process|run_volley|RunVolley|Spawn\\(|VOLLEY_BINARY|VOLLEY_PROMO_SERVER|fork\\(|curl")
      if(needs)
        get_filename_component(name ${src} NAME)
        message(STATUS "node tests: ${layer}/${name} left out: it needs a server, a process or curl")
      else()
        list(APPEND kept ${src})
      endif()
    endforeach()
    if(NOT kept)
      continue()
    endif()
    add_executable(node_test_${layer} ${kept})
    set_target_properties(node_test_${layer} PROPERTIES SUFFIX ".js")
    target_include_directories(node_test_${layer} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_compile_options(node_test_${layer} PRIVATE -Wno-deprecated-experimental-coroutine)
    target_compile_definitions(node_test_${layer} PRIVATE
      VOLLEY_ASSET_DIR="${CMAKE_SOURCE_DIR}/assets" VOLLEY_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
    target_link_libraries(node_test_${layer} PRIVATE volley_web_lib web_gtest)
    target_link_options(node_test_${layer} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
      -sEXIT_RUNTIME=1 -sFETCH=1 -sTOTAL_STACK=1048576)
    # This emscripten would load its .wasm through node's fetch, which takes no file paths.
    add_test(NAME node_${layer} COMMAND node --no-experimental-fetch $<TARGET_FILE:node_test_${layer}>
      ${skip_${layer}})
    set_tests_properties(node_${layer} PROPERTIES LABELS node)
  endforeach()
endif()
