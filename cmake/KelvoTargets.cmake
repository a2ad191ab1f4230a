# Helpers that turn source folders into targets, so that adding a file to a
# folder never needs an edit of a CMake list.

# kelvo_sources(<out-var> <folder>...): every .cpp below the given folders.
function(kelvo_sources out)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND all ${found})
  endforeach()
  list(SORT all)
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# kelvo_unoptimised_test_code(<target>): test code is compiled without
# optimisation in every build type, which halves the build time of tests in
# an optimised build; the code under test keeps the build type's flags.
function(kelvo_unoptimised_test_code target)
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0>)
endfunction()

# kelvo_test_suites(<root> LIBRARIES <lib>...): one test program per folder
# below <root> that holds *Test.cpp files, named after the folder path, and
# registered with CTest under that name.
function(kelvo_test_suites root)
  cmake_parse_arguments(ARG "" "" "LIBRARIES" ${ARGN})
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${root}/*Test.cpp)
  set(dirs)
  foreach(t IN LISTS tests)
    get_filename_component(d ${t} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(d IN LISTS dirs)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${d})
    string(REPLACE "/" "_" name "${rel}")
    set(name "${name}_tests")
    file(GLOB suite CONFIGURE_DEPENDS ${d}/*.cpp)
    add_executable(${name} ${suite})
    # Test files share their heavy headers (the test framework, the value
    # and context types), so fewer, larger batches compile them much faster.
    set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE 16)
    kelvo_unoptimised_test_code(${name})
    if(TARGET kelvo_test_headers)
      target_precompile_headers(${name} REUSE_FROM kelvo_test_headers)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} kelvo_test_support GTest::gtest GTest::gmock GTest::gtest_main)
    # One CTest test per program, which runs all its cases in one process;
    # the brief output lists each failing case by name.
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1 WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "KELVO_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  endforeach()
endfunction()

# kelvo_engine_module(<target> LIBRARIES <lib>...): the .cpp files of the
# calling folder as a module of a third-party engine's adapter, which a
# stand-in loads by file name on first use (platform/os/EngineModule.h). It
# links only the engine, never the project's libraries: every module lands
# in KELVO_ENGINE_MODULE_DIR, which is on the run path of the build tree's
# programs and libraries.
function(kelvo_engine_module target)
  cmake_parse_arguments(ARG "" "" "LIBRARIES" ${ARGN})
  kelvo_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
  add_library(${target} MODULE ${sources})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES})
  set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${KELVO_ENGINE_MODULE_DIR}
                                             CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  # Installed beside the libraries that load it (KelvoInstall.cmake).
  set_property(GLOBAL APPEND PROPERTY KELVO_ENGINE_MODULES ${target})
  if(NOT KELVO_SANITIZE AND NOT KELVO_BUILD_FUZZERS)
    # A symbol the module leaves to its loader would make it depend on the
    # project's libraries (the sanitizers' runtime comes from the program).
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# kelvo_packed_relocations(<target>): a shared library whose relative
# relocations (most of them: vtables, type records, function tables) are
# packed into a compact table, so that the loader reads a few pages of them
# at start-up instead of a few hundred. GNU ld packs them and marks the
# library as needing a loader that reads such a table; lld 14 packs them
# without that mark, which the loader refuses. Without a GNU ld that packs
# them the library is linked as the others.
include(CheckLinkerFlag)
check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" KELVO_LINKER_PACKS_RELOCATIONS)
function(kelvo_packed_relocations target)
  if(KELVO_LINKER_PACKS_RELOCATIONS)
    target_link_options(${target} PRIVATE -fuse-ld=bfd LINKER:-z,pack-relative-relocs)
  endif()
endfunction()
