# qm_unity_build(TARGET)
#   With QM_UNITY_BUILD, TARGET's sources are compiled QM_UNITY_BATCH_SIZE at a time, each
#   batch as one translation unit: the headers they share (wxWidgets, the standard library)
#   are parsed once a batch instead of once a file, and the code the sources share (the
#   headers' inline functions and templates) is compiled once a batch. Batches of 16 cost
#   a quarter less CPU than batches of 8 in the sanitizer build, and still give every core
#   of 8 a batch. Names with internal linkage must therefore be unique within a target.
function(qm_unity_build target)
  if(QM_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON
      UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${QM_UNITY_BATCH_SIZE})
  endif()
endfunction()

# qm_add_gtest(NAME SOURCES ... [LIBS ...] [GUI])
#   One GoogleTest executable. Headless tests get a main that sets up wxWidgets' base
#   library; GUI tests (label "gui") get a full GTK application on an X display of their own.
#   Every test runs with HOME and XDG_* pointed at a fresh temporary folder. ctest runs
#   a process per suite, or the whole executable when it is in QM_TESTS_IN_ONE_PROCESS.
function(qm_add_gtest name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE qm_test_main_gui ${ARG_LIBS})
    # Each test (and the listing of tests) gets a display of its own.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/common/own_display.sh)
    set(label gui)
  else()
    target_link_libraries(${name} PRIVATE qm_test_main ${ARG_LIBS})
    set(label headless)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # In the sanitizer build a test's own code compiles in about half the time unoptimised;
  # the code it tests is built optimised in its libraries.
  if(QM_SANITIZE)
    target_compile_options(${name} PRIVATE -O0)
  endif()
  qm_test_unity_build(${name})
  if(name IN_LIST QM_TESTS_IN_ONE_PROCESS AND NOT ARG_GUI)
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT 600)
  else()
    qm_discover_gtest_suites(${name} ${label})
  endif()
endfunction()

# qm_test_unity_build(TARGET)
#   Compiles the test sources of TARGET in batches of QM_TEST_UNITY_BATCH_SIZE files (a
#   unity build): the headers test files share are parsed once per batch rather than once
#   per file. Names at file scope (anonymous namespaces, statics, macros) must therefore be
#   unique across the sources of one executable. A batch size below 2, or QM_UNITY_BUILD
#   off, turns it off.
#   gcc's -Wsubobject-linkage is meant for headers: a test fixture in an anonymous namespace
#   of a source that a batch includes is no fault.
function(qm_test_unity_build target)
  if(QM_UNITY_BUILD AND QM_TEST_UNITY_BATCH_SIZE GREATER 1)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE ${QM_TEST_UNITY_BATCH_SIZE})
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# qm_discover_gtest_suites(TARGET LABEL)
#   One ctest test per GoogleTest suite of TARGET (named after the suite, run with
#   --gtest_filter=Suite.*), listed when ctest runs, after the executable was built.
#   A process per suite rather than per test: starting a sanitized process (and for
#   window tests an X server and GTK) costs more than most tests themselves.
function(qm_discover_gtest_suites target label)
  get_target_property(emulator ${target} CROSSCOMPILING_EMULATOR)
  if(NOT emulator)
    set(emulator "")
  endif()
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  set(tests_file "${base}_suites.cmake")
  file(GENERATE OUTPUT "${base}_suites_include.cmake" CONTENT
"set(exe [==[$<TARGET_FILE:${target}>]==])
set(tests_file [==[${tests_file}]==])
if(NOT EXISTS \"\${exe}\")
  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])
else()
  if(NOT EXISTS \"\${tests_file}\" OR NOT \"\${tests_file}\" IS_NEWER_THAN \"\${exe}\")
    set(EXECUTABLE \"\${exe}\")
    set(EMULATOR [==[${emulator}]==])
    set(TESTS_FILE \"\${tests_file}\")
    set(WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])
    set(LABELS [==[${label}]==])
    set(TIMEOUT 600)
    include([==[${PROJECT_SOURCE_DIR}/cmake/QmGTestSuitesDiscover.cmake]==])
  endif()
  include(\"\${tests_file}\")
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_suites_include.cmake")
endfunction()

# qm_add_fuzz_target(NAME SOURCES ... LIBS ... CORPUS DIR... [HOSTILE_XML_ROOT NAME])
#   A fuzz entry point LLVMFuzzerTestOneInput. With QM_FUZZ (clang) it is a libFuzzer
#   binary; otherwise it is linked with a small driver that replays the seed corpus and a
#   fixed number of deterministic mutations of it, and runs as an ordinary test.
#   HOSTILE_XML_ROOT adds the small hostile XML documents (deep, wide, entities, ...)
#   with that root element to the seeds; they are written at build time.
function(qm_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "HOSTILE_XML_ROOT" "SOURCES;LIBS;CORPUS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  qm_test_unity_build(${name})
  if(ARG_HOSTILE_XML_ROOT)
    set(hostile ${CMAKE_CURRENT_BINARY_DIR}/corpus/${name}_hostile)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND write_hostile_seeds ${hostile} ${ARG_HOSTILE_XML_ROOT}
      COMMENT "Writing hostile XML seeds for ${name}")
    add_dependencies(${name} write_hostile_seeds)
    list(APPEND ARG_CORPUS ${hostile})
  endif()
  if(QM_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(${name} PRIVATE qm_fuzz_driver)
    add_test(NAME ${name} COMMAND ${name} ${ARG_CORPUS} --mutations=2000)
    set_tests_properties(${name} PROPERTIES LABELS "headless;fuzz" TIMEOUT 600)
  endif()
endfunction()

# qm_library_include_root(NAME)
#   The folder that library NAME (under src/) exposes to its dependents, and only that:
#   include/NAME in the build tree, holding a link to the library's folder under its path
#   below src/ (include/qm_tex/tex -> src/tex), so headers keep being included as
#   "<folder under src>/file.h". A library's sources and dependents see its own root and,
#   through the libraries it links publicly, those of its dependencies; never the roots of
#   libraries above it. Answers the root in ${NAME}_INCLUDE_ROOT.
function(qm_library_include_root name)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  if(folder STREQUAL "" OR folder MATCHES "^\\.\\./")
    message(FATAL_ERROR "${name}: a library of ours lives in a folder below src/, not in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  set(link ${root}/${folder})
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} target)
    if(NOT target STREQUAL CMAKE_CURRENT_SOURCE_DIR)
      file(REMOVE ${link})
    endif()
  endif()
  if(NOT IS_SYMLINK ${link})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${link} SYMBOLIC)
  endif()
  set(${name}_INCLUDE_ROOT ${root} PARENT_SCOPE)
endfunction()

# qm_glob_library(NAME [DEPS ...] [GUI_SOURCES file... GUI_DEPS ...])
#   A library made of every .cpp below the current folder (recursively), which it exposes
#   through qm_library_include_root. Until the folder has sources it is an interface
#   library, so its dependents already link against it.
#   GUI_SOURCES (paths below the current folder) are the library's code that needs the
#   toolkit's GUI library (wxWidgets' core, GTK): windows, clipboard, printing, drawing on
#   or measuring through wx contexts. They make a second library, NAME_gui, which links
#   NAME and GUI_DEPS and shares NAME's include root; NAME itself is left without them. A
#   program that links only such window-free libraries (qmtool's front) cannot reach
#   the GUI library at all.
function(qm_glob_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;GUI_SOURCES;GUI_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  qm_library_include_root(${name})
  if(ARG_GUI_SOURCES)
    set(gui_sources "")
    foreach(source IN LISTS ARG_GUI_SOURCES)
      set(path ${CMAKE_CURRENT_SOURCE_DIR}/${source})
      if(NOT path IN_LIST sources)
        message(FATAL_ERROR "${name}: the GUI source ${source} does not exist")
      endif()
      list(REMOVE_ITEM sources ${path})
      list(APPEND gui_sources ${path})
    endforeach()
    add_library(${name}_gui STATIC ${gui_sources})
    target_include_directories(${name}_gui PUBLIC ${${name}_INCLUDE_ROOT})
    target_link_libraries(${name}_gui PUBLIC ${name} ${ARG_GUI_DEPS})
    qm_unity_build(${name}_gui)
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${${name}_INCLUDE_ROOT})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    qm_unity_build(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${${name}_INCLUDE_ROOT})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()
