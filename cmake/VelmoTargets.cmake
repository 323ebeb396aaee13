# Warnings for every target of ours, set in one place.
function(velmo_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # g++ 12 warns at -O2 and -O3 that "text" + std::string&& may copy
  # overlapping bytes (GCC bug 105651, a false positive inside libstdc++'s
  # own string code, fixed in later releases); the warning is off there so
  # that optimised builds stay clean.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(VELMO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# velmo_library(name SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A static library whose include root is the source tree, so headers are
# included as "model/reader.h", "ui/canvas.h" and so on.
function(velmo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  velmo_set_warnings(${name})
endfunction()

# velmo_add_test(name SOURCES ... [SDL_SOURCES ...] DEPS ...)
# One GoogleTest program per layer; each test case becomes a ctest entry.
# SDL_SOURCES are the tests of a real window: built only with the SDL2
# backend, they start their own X server (tests/support/xvfb_server.h).
function(velmo_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;SDL_SOURCES;DEPS" ${ARGN})
  set(sources ${ARG_SOURCES})
  if(VELMO_SDL)
    list(APPEND sources ${ARG_SDL_SOURCES})
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} velmo_test_support GTest::gtest GTest::gtest_main)
  velmo_set_warnings(${name})
  include(GoogleTest)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "VELMO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# velmo_add_fuzz(name SOURCE file... DEPS ... [CORPUS dir] [RUNS n])
# A libFuzzer target; a short run of it (20000 inputs unless RUNS says) is
# part of the test suite.
function(velmo_add_fuzz name)
  cmake_parse_arguments(ARG "" "CORPUS;RUNS" "SOURCE;DEPS" ${ARGN})
  if(NOT ARG_RUNS)
    set(ARG_RUNS 20000)
  endif()
  add_executable(${name} ${ARG_SOURCE})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  velmo_set_warnings(${name})
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  file(MAKE_DIRECTORY ${corpus})
  set(seeds "")
  if(ARG_CORPUS)
    set(seeds ${ARG_CORPUS})
  endif()
  # Each short run works in a folder of its own, so that what one target
  # leaves there (crash files, scratch) never reaches another running beside it.
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}_work)
  file(MAKE_DIRECTORY ${work})
  add_test(NAME fuzz.${name}
           COMMAND ${name} -runs=${ARG_RUNS} -max_len=4096 -timeout=10 ${corpus} ${seeds}
           WORKING_DIRECTORY ${work})
endfunction()
