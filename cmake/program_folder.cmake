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
  DEPENDS gen_assets ${CMAKE_SOURCE_DIR}/tools/assets.txt ${CMAKE_SOURCE_DIR}/data/wlds/wld_1_map.txt
  COMMENT "Generating images and sounds")
# Painted pictures and sounds from the art packages that are installed, over the generated
# placeholders; without them the placeholders stay (configure again after installing one).
add_executable(paint_art ${CMAKE_SOURCE_DIR}/tools/paint_art.cpp)
target_link_libraries(paint_art PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_IMAGE)
set(art_deps ${CMAKE_SOURCE_DIR}/data/wlds/wld_1_map.txt)
foreach(art_pkg_marker /usr/share/doc/flare-game/copyright /usr/share/doc/crawl-tiles-data/copyright
                       /usr/share/doc/crossfire-client-images/copyright)
  if(EXISTS ${art_pkg_marker})
    list(APPEND art_deps ${art_pkg_marker})
  endif()
endforeach()
set(art_stamp ${CMAKE_BINARY_DIR}/art.stamp)
add_custom_command(OUTPUT ${art_stamp}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=dummy
          $<TARGET_FILE:paint_art> ${CMAKE_SOURCE_DIR}/tools/art_map.txt ${OMBRATH_PROGRAM_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${art_stamp}
  DEPENDS paint_art ${assets_stamp} ${CMAKE_SOURCE_DIR}/tools/art_map.txt ${art_deps}
  COMMENT "Painting pictures and sounds")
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
add_custom_target(program_folder ALL DEPENDS ${assets_stamp} ${art_stamp} ${data_stamp})
# The bundled data and fonts alone, for builds that read the texts without drawing (the fuzz targets).
add_custom_target(program_data DEPENDS ${data_stamp})
