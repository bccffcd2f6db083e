# Assembles the program folder beside the executable: bundled data, fonts
# from the system's DejaVu package and the generated images and sounds.
set(DEJAVU_DIR /usr/share/fonts/truetype/dejavu)
foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSansMono.ttf)
  if(NOT EXISTS ${DEJAVU_DIR}/${face})
    message(FATAL_ERROR "${DEJAVU_DIR}/${face} is missing: install fonts-dejavu-core")
  endif()
endforeach()

add_executable(gen_assets ${CMAKE_SOURCE_DIR}/tools/gen_assets.cpp)
target_link_libraries(gen_assets PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_IMAGE PkgConfig::SDL2_TTF)

file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set(assets_stamp ${CMAKE_BINARY_DIR}/assets.stamp)
add_custom_command(OUTPUT ${assets_stamp}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=dummy
          $<TARGET_FILE:gen_assets> ${CMAKE_SOURCE_DIR}/tools/assets.txt ${OMBRATH_PROGRAM_DIR} ${DEJAVU_DIR}/DejaVuSans-Bold.ttf
  COMMAND ${CMAKE_COMMAND} -E touch ${assets_stamp}
  DEPENDS gen_assets ${CMAKE_SOURCE_DIR}/tools/assets.txt
  COMMENT "Generating images and sounds")
set(data_stamp ${CMAKE_BINARY_DIR}/data.stamp)
add_custom_command(OUTPUT ${data_stamp}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data ${OMBRATH_PROGRAM_DIR}
  # The modder's guide goes beside the executable under a name that any reader opens.
  COMMAND ${CMAKE_COMMAND} -E rename ${OMBRATH_PROGRAM_DIR}/README.md ${OMBRATH_PROGRAM_DIR}/README-mods.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${DEJAVU_DIR}/DejaVuSans.ttf ${OMBRATH_PROGRAM_DIR}/fonts/en_r.ttf
  COMMAND ${CMAKE_COMMAND} -E copy ${DEJAVU_DIR}/DejaVuSans-Bold.ttf ${OMBRATH_PROGRAM_DIR}/fonts/en_b.ttf
  COMMAND ${CMAKE_COMMAND} -E copy ${DEJAVU_DIR}/DejaVuSansMono.ttf ${OMBRATH_PROGRAM_DIR}/fonts/c.fon
  COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/fonts-dejavu-core/copyright ${OMBRATH_PROGRAM_DIR}/fonts/LICENSE-DejaVu.txt
  COMMAND ${CMAKE_COMMAND} -E touch ${data_stamp}
  DEPENDS ${data_files}
  COMMENT "Copying bundled data and fonts")
add_custom_target(program_folder ALL DEPENDS ${assets_stamp} ${data_stamp})
