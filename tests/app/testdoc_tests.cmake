# A fuzz target for the test loader.
qm_add_fuzz_target(fuzz_testdoc_loader SOURCES testdoc_fuzz_loader.cpp
  LIBS qm_app qm_test_metafile_writers
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/testdoc_loader HOSTILE_XML_ROOT test)
target_include_directories(fuzz_testdoc_loader PRIVATE ${PROJECT_SOURCE_DIR}/tests)
