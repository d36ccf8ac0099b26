# DVI fonts and character maps, the DVI renderer and typeset result, and the engine's
# file layer. DVI fixtures are made at test time by Debian's TeX from tests/tex/data.
qm_add_gtest(tex_dvi_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tex_dvi_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_dvi_fonts_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_dvi_labels_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_dvi_label_scan_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_dvi_renderer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_files_layer_format_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_dvi_tool_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_dvi_reader_test.cpp
  LIBS qm_tex qm_platform)
if(TARGET qm_data_fonts)
  add_dependencies(tex_dvi_tests qm_data_fonts)
endif()

# DVI is outside input: a fuzz target over the renderer, seeded with small DVIs written
# by tex_dvi_samples.
add_executable(tex_dvi_samples ${CMAKE_CURRENT_LIST_DIR}/tex_dvi_samples.cpp)
set_target_properties(tex_dvi_samples PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
set(QM_DVI_CORPUS ${CMAKE_CURRENT_BINARY_DIR}/corpus/fuzz_dvi_renderer)
qm_add_fuzz_target(fuzz_dvi_renderer SOURCES ${CMAKE_CURRENT_LIST_DIR}/tex_dvi_fuzz.cpp LIBS qm_tex qm_platform
  CORPUS ${QM_DVI_CORPUS})
add_custom_command(TARGET fuzz_dvi_renderer POST_BUILD
  COMMAND tex_dvi_samples ${QM_DVI_CORPUS}
  COMMENT "Writing the DVI seed corpus")
add_dependencies(fuzz_dvi_renderer tex_dvi_samples)
