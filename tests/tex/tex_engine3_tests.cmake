# Any bytes as a format; the seed is the plain format the build makes.
qm_add_fuzz_target(fuzz_tex_format_load
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tex_format_fuzz_load.cpp
  LIBS qm_test_tex_support
  CORPUS ${QM_DATA_OUTPUT_DIR}/plain.fmt)
add_dependencies(fuzz_tex_format_load qm_data_tex)
