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
# The archive seed is packed from readable files by the packer itself.
set(_db_archive_seeds ${CMAKE_CURRENT_BINARY_DIR}/corpus/fuzz_db_archive)
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/db_fuzz_archive.cpp AND TARGET qmtool)
  file(GLOB_RECURSE _db_seed_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/fuzz_db_archive/small/*)
  add_custom_command(
    OUTPUT ${_db_archive_seeds}/small.qmx
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_db_archive_seeds}
    COMMAND $<TARGET_FILE:qmtool> pack ${CMAKE_CURRENT_SOURCE_DIR}/corpus/fuzz_db_archive/small
            ${_db_archive_seeds}/small.qmx
    DEPENDS ${_db_seed_sources} qmtool qmtool_all
    VERBATIM)
  add_custom_target(qm_fuzz_db_archive_seeds ALL DEPENDS ${_db_archive_seeds}/small.qmx)
  qm_add_fuzz_target(fuzz_db_archive SOURCES db_fuzz_archive.cpp LIBS qm_app
    CORPUS ${_db_archive_seeds})
  add_dependencies(fuzz_db_archive qm_fuzz_db_archive_seeds)
endif()
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/db_fuzz_catalogue.cpp)
  qm_add_fuzz_target(fuzz_db_catalogue SOURCES db_fuzz_catalogue.cpp LIBS qm_app
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/fuzz_db_catalogue HOSTILE_XML_ROOT database)
endif()
