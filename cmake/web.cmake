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
add_executable(volley ${engine_srcs} ${other_srcs})
target_include_directories(volley PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(volley PRIVATE ${VOLLEY_WARNINGS})
target_compile_definitions(volley PRIVATE VOLLEY_ASSET_DIR="/assets")
target_link_libraries(volley PRIVATE web_deps)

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
