# The local promotion server and the tool that draws the sample catalogue's icons and pictures.
add_executable(volley-promo-server
  ${CMAKE_SOURCE_DIR}/tools/promo_server/main.cpp
  ${CMAKE_SOURCE_DIR}/tools/promo_server/connection_threads.cpp
  ${CMAKE_SOURCE_DIR}/tools/promo_server/promo_server.cpp
  ${CMAKE_SOURCE_DIR}/tools/promo_server/promo_server_options.cpp
  ${CMAKE_SOURCE_DIR}/tools/promo_server/connection_stream.cpp
  ${CMAKE_SOURCE_DIR}/tools/promo_server/served_folder.cpp)
target_compile_options(volley-promo-server PRIVATE ${VOLLEY_WARNINGS})
target_compile_definitions(volley-promo-server PRIVATE VOLLEY_PROMO_DIR="${CMAKE_SOURCE_DIR}/assets/promo")
target_link_libraries(volley-promo-server PRIVATE PkgConfig::HTTPLIB Threads::Threads)

# Its output in assets/promo/icon and assets/promo/pic is committed; to draw them again:
# cmake --build <dir> --target promo_art
add_executable(make_promo_art ${CMAKE_SOURCE_DIR}/tools/make_promo_art.cpp)
target_compile_options(make_promo_art PRIVATE ${VOLLEY_WARNINGS})
target_link_libraries(make_promo_art PRIVATE volley_engine)
add_custom_target(promo_art
  COMMAND make_promo_art ${CMAKE_SOURCE_DIR}/assets/promo
  COMMENT "Drawing the sample catalogue's icons and pictures into assets/promo"
  VERBATIM)
