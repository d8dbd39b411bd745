# The views: gtkmm through the platform's view layer, and fontconfig for the
# typeface the program carries.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
target_link_libraries(tavro_app PUBLIC tavro_platform_ui PRIVATE PkgConfig::FONTCONFIG)

# The program's data folder gets the Literata typeface (from .deps) and the
# notices of both typefaces.
set(fonts_out ${TAVRO_DATA_DIR}/fonts)
file(GLOB literata_files CONFIGURE_DEPENDS ${TAVRO_DEPS_DIR}/fonts/literata/*.ttf)
set(font_copies)
foreach(source IN LISTS literata_files)
  get_filename_component(name ${source} NAME)
  list(APPEND font_copies ${source} ${fonts_out}/${name})
endforeach()
if(EXISTS ${TAVRO_DEPS_DIR}/fonts/literata/LICENSE_FONT)
  list(APPEND font_copies ${TAVRO_DEPS_DIR}/fonts/literata/LICENSE_FONT ${fonts_out}/Literata-OFL.txt)
endif()
list(APPEND font_copies ${CMAKE_CURRENT_LIST_DIR}/Inter-OFL.txt ${fonts_out}/Inter-OFL.txt)
# The speech engine's model notice, beside them in the data folder.
list(APPEND font_copies ${CMAKE_CURRENT_LIST_DIR}/../licences/zezuz3-mini.txt ${TAVRO_DATA_DIR}/licences/zezuz3-mini.txt)

set(font_outputs)
while(font_copies)
  list(POP_FRONT font_copies source target)
  add_custom_command(OUTPUT ${target}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${target}
    DEPENDS ${source})
  list(APPEND font_outputs ${target})
endwhile()
add_custom_target(tavro_app_fonts ALL DEPENDS ${font_outputs})
add_dependencies(tavro_app tavro_app_fonts)

if(TARGET tavro_app_ui_test)
  target_compile_definitions(tavro_app_ui_test PRIVATE TAVRO_TEST_DATA_DIR="${TAVRO_DATA_DIR}"
    TAVRO_UI_SOURCE_DIR="${CMAKE_SOURCE_DIR}/app/tavro/src/ui")
  # The notices' tests read the small voices' word-list notices there too.
  if(TARGET tavro_tinyvoca_assets)
    add_dependencies(tavro_app_ui_test tavro_tinyvoca_assets)
  endif()
endif()
if(TARGET tavro_app_ui_test)
  target_compile_definitions(tavro_app_ui_test PRIVATE TAVRO_TEST_PNG_DIR="${CMAKE_BINARY_DIR}/view-pngs")
endif()
