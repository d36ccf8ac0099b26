# The TeX runner on the formats the build makes, and typesetting compared with Debian's
# TeX over the corpus in corpus/.
qm_add_gtest(tex_runner_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tex_runner_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_runner_limits_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_runner_overflow_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_runner_loaded_format_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_runner_format_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_runner_tool_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_differential_dvi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_differential_test.cpp
  LIBS qm_tex)
add_dependencies(tex_runner_tests qm_data_tex qmtool)
