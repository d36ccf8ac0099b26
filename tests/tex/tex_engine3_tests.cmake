# Whole runs of the engine on the plain format the build makes, format loading and the
# format maker.
qm_add_gtest(tex_engine3_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tex_engine3_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_engine3_run_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_format_load_test.cpp
  LIBS qm_tex)
add_dependencies(tex_engine3_tests qm_data_tex)
# The format maker, run as the command the build uses.
qm_add_gtest(tex_format_maker_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tex_engine3_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_format_maker_test.cpp
  LIBS qm_tex)
add_dependencies(tex_format_maker_tests qm_data_tex texfmt)
# Any bytes as a format; the seed is the plain format the build makes.
qm_add_fuzz_target(fuzz_tex_format_load
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tex_format_fuzz_load.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_engine3_support.cpp
  LIBS qm_tex qm_test_support
  CORPUS ${QM_DATA_OUTPUT_DIR}/plain.fmt)
add_dependencies(fuzz_tex_format_load qm_data_tex)
