qm_add_gtest(tex_engine_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tex_engine_pool_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_engine_print_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_engine_expand_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_engine_scan_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_engine_memory_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_engine_files_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tex_files_layer_test.cpp
  LIBS qm_tex_initex qm_tex)

qm_add_fuzz_target(fuzz_tex_engine
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tex_engine_fuzz.cpp
  LIBS qm_tex_initex qm_tex
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/tex_engine_fuzz)
