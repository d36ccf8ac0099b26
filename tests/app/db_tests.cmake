# Fuzz targets for the archive reader and the catalogue.
# The archive seed is packed from readable files by the packer itself.
set(_db_archive_seeds ${CMAKE_CURRENT_BINARY_DIR}/corpus/fuzz_db_archive)
if(TARGET qmtool)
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
qm_add_fuzz_target(fuzz_db_catalogue SOURCES db_fuzz_catalogue.cpp LIBS qm_app
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/fuzz_db_catalogue HOSTILE_XML_ROOT database)
