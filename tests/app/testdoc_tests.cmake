# The test document: model, pagination, page drawing, headers, test files; a fuzz target
# for the test loader.
file(GLOB _testdoc_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/testdoc_*_test.cpp)
if(_testdoc_test_sources)
  qm_add_gtest(app_testdoc_tests
    SOURCES ${_testdoc_test_sources} testdoc_fixtures.cpp db_fixtures.cpp
            ${PROJECT_SOURCE_DIR}/tests/platform/emf_writer.cpp
    LIBS qm_app)
  target_include_directories(app_testdoc_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  if(TARGET qmtool)
    add_dependencies(app_testdoc_tests qmtool)
  endif()
endif()
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/testdoc_fuzz_loader.cpp)
  qm_add_fuzz_target(fuzz_testdoc_loader SOURCES testdoc_fuzz_loader.cpp
    ${PROJECT_SOURCE_DIR}/tests/platform/emf_writer.cpp
    LIBS qm_app CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/testdoc_loader HOSTILE_XML_ROOT test)
  target_include_directories(fuzz_testdoc_loader PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endif()
if(TARGET app_testdoc_tests AND TARGET qm_data_sample)
  add_dependencies(app_testdoc_tests qm_data_sample)
endif()
