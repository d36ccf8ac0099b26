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
