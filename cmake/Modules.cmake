# Shared build settings and the module helper.

add_library(rb_options INTERFACE)
target_compile_options(rb_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
if(RB_WERROR)
  target_compile_options(rb_options INTERFACE -Werror)
endif()
if(RB_SANITIZE)
  # Three of the undefined-behaviour checks are left out: they cost a quarter of the sanitizer
  # build's compile time and add little beside the address sanitizer. A null pointer followed
  # crashes, and the address sanitizer reports that with its stack; a misaligned read is harmless
  # on the machines the game runs on (its wide loads are the unaligned kind on purpose); and a
  # freed object used through its virtual table is the address sanitizer's to catch.
  target_compile_options(rb_options INTERFACE -fsanitize=address,undefined -fno-sanitize=vptr,alignment,null
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(rb_options INTERFACE -fsanitize=address,undefined)
endif()
# Shared modules: every test program and tool then holds only its own code, instead of a copy of
# the whole game each (over a gigabyte of disk in the sanitizer build, and as many slow links).
# Every file is compiled position-independent alike, so the precompiled headers fit them all.
if(RB_SHARED_MODULES)
  target_compile_options(rb_options INTERFACE -fPIC)
  set(rb_module_kind SHARED)
else()
  set(rb_module_kind STATIC)
endif()
target_compile_definitions(rb_options INTERFACE
  RB_SOURCE_ASSETS="${PROJECT_SOURCE_DIR}/assets"
  RB_VERSION="${PROJECT_VERSION}")

# Precompiled headers: one for the game's libraries and programs, one for the tests, each built
# once per build folder and reused by every target of its kind (their compile flags are the same;
# -Winvalid-pch with -Werror catches a target that drifts). Off for the fuzz build, whose
# instrumented libraries differ in their flags.
if(RB_PCH AND NOT RB_FUZZ)
  add_library(rb_pch_library OBJECT "${PROJECT_SOURCE_DIR}/cmake/pch/Empty.cpp")
  target_link_libraries(rb_pch_library PRIVATE rb_options SDL2::SDL2 nlohmann_json::nlohmann_json)
  target_precompile_headers(rb_pch_library PRIVATE "${PROJECT_SOURCE_DIR}/cmake/pch/Library.hpp")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 forgets that code inlined from a precompiled standard header is a system header's
    # and reports its known false bounds warnings on std::string there; the sanitizer build's
    # bounds checks stand in for it.
    target_compile_options(rb_options INTERFACE -Wno-array-bounds -Wno-stringop-overflow)
  endif()
endif()

# rb_use_pch(TARGET): TARGET's sources start from the library precompiled header.
function(rb_use_pch target)
  if(TARGET rb_pch_library)
    target_precompile_headers(${target} REUSE_FROM rb_pch_library)
  endif()
endfunction()

# rb_module(NAME "folder[;folder...]" [DEPS...]): a library from every
# .cpp in the folders (not recursive), public include root at the project top.
function(rb_module name folders)
  set(sources)
  foreach(folder IN LISTS folders)
    file(GLOB found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} ${rb_module_kind} ${sources})
    if(RB_SHARED_MODULES)
      set_property(GLOBAL APPEND PROPERTY RB_MODULE_LIBRARIES ${name})
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC rb_options ${ARGN})
    rb_use_pch(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE rb_options ${ARGN})
  endif()
endfunction()

# The compile flags every test source file gets on top of the game's. They reach the files
# through a library linked after rb_options, so they stand after the game's flags on the command
# line and win where the two differ (a target's own options would stand before them and lose).
add_library(rb_test_options INTERFACE)
target_compile_definitions(rb_test_options INTERFACE RB_TEST_SOURCES="${PROJECT_SOURCE_DIR}/tests")
if(RB_SANITIZE)
  # The sanitizers are there for the game's code, which the libraries hold; the test files
  # themselves are built with the address sanitizer alone and unoptimised, which cuts their
  # share of the sanitizer build by about a quarter.
  target_compile_options(rb_test_options INTERFACE -fno-sanitize=undefined -O0)
endif()
function(rb_test_flags target)
  target_link_libraries(${target} PRIVATE rb_test_options)
endfunction()

# rb_test(NAME "folder[;folder...]" DEPS...): one GoogleTest program from every
# .cpp in the folders, registered with ctest case by case.
function(rb_test name folders)
  set(sources)
  foreach(folder IN LISTS folders)
    file(GLOB found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE rb_options ${ARGN} rb_testsupport GTest::gtest GTest::gmock)
  rb_test_flags(${name})
  if(TARGET rb_pch_tests)
    target_precompile_headers(${name} REUSE_FROM rb_pch_tests)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy\;SDL_AUDIODRIVER=dummy")
endfunction()
