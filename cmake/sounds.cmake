# The sound synthesiser. Its output in assets/Sound is committed, so building needs no sound
# tools; to make the sounds again (needs sox and lame): cmake --build <dir> --target sounds
add_executable(make_sounds ${CMAKE_SOURCE_DIR}/tools/make_sounds.cpp)
target_compile_options(make_sounds PRIVATE ${VOLLEY_WARNINGS})
add_custom_target(sounds
  COMMAND make_sounds ${CMAKE_SOURCE_DIR}/assets/Sound
  COMMENT "Synthesising the sounds into assets/Sound"
  VERBATIM)
