# Shared build settings and the module helper.

add_library(rb_options INTERFACE)
target_compile_options(rb_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
if(RB_WERROR)
  target_compile_options(rb_options INTERFACE -Werror)
endif()
if(RB_SANITIZE)
  target_compile_options(rb_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(rb_options INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(rb_options INTERFACE
  RB_SOURCE_ASSETS="${PROJECT_SOURCE_DIR}/assets"
  RB_VERSION="${PROJECT_VERSION}")

# rb_module(NAME "folder[;folder...]" [DEPS...]): a static library from every
# .cpp in the folders (not recursive), public include root at the project top.
function(rb_module name folders)
  set(sources)
  foreach(folder IN LISTS folders)
    file(GLOB found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC rb_options ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE rb_options ${ARGN})
  endif()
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
  if(RB_SANITIZE)
    # The sanitizers are there for the game's code, which the libraries hold; the test files
    # themselves are built with the address sanitizer alone and unoptimised, which roughly halves
    # their share of the sanitizer build (the undefined-behaviour checks double a file's compile time).
    target_compile_options(${name} PRIVATE -fno-sanitize=undefined -O0)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy\;SDL_AUDIODRIVER=dummy")
endfunction()
