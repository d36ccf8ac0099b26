# DVI fonts and character maps, the DVI renderer and typeset result, and the engine's
# file layer. DVI fixtures are made at test time by Debian's TeX from tests/tex/data.
qm_add_gtest(tex_dvi_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tex_dvi_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_dvi_fonts_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_dvi_labels_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_dvi_renderer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_files_layer_format_test.cpp
  LIBS qm_tex qm_platform)
if(TARGET qm_data_fonts)
  add_dependencies(tex_dvi_tests qm_data_fonts)
endif()
