# Question databases: cipher, archive reader, questions, catalogue, custom store,
# upgrades, opening a database; fuzz targets for the archive reader and the catalogue.
file(GLOB _db_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/db_*_test.cpp)
if(_db_test_sources)
  qm_add_gtest(app_database_tests
    SOURCES ${_db_test_sources} db_fixtures.cpp ${PROJECT_SOURCE_DIR}/tests/platform/emf_writer.cpp
    LIBS qm_app)
  target_include_directories(app_database_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  if(TARGET qmtool)
    add_dependencies(app_database_tests qmtool)
  endif()
  if(TARGET qm_data_sample)
    add_dependencies(app_database_tests qm_data_sample)
  endif()
endif()
foreach(_db_fuzz archive catalogue)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/db_fuzz_${_db_fuzz}.cpp)
    qm_add_fuzz_target(fuzz_db_${_db_fuzz} SOURCES db_fuzz_${_db_fuzz}.cpp LIBS qm_app
      CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/fuzz_db_${_db_fuzz})
  endif()
endforeach()
