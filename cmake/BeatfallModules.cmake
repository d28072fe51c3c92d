# One library per source folder. Sources are globbed so that adding a class means adding its file pair.
set(BEATFALL_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # g++ 12 reports std::string copies inlined at -O2/-O3 as overlapping memcpy (a known false positive).
  list(APPEND BEATFALL_WARNINGS -Wno-restrict)
endif()

function(beatfall_module name folder)
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARGN})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_compile_options(${name} PRIVATE ${BEATFALL_WARNINGS})
    target_compile_definitions(${name} PUBLIC BEATFALL_ASSETS_DIR="${BEATFALL_ASSETS_DIR}")
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_compile_definitions(${name} INTERFACE BEATFALL_ASSETS_DIR="${BEATFALL_ASSETS_DIR}")
  endif()
endfunction()

# One test binary per test folder, discovered by CTest, over the given support library.
function(beatfall_test_binary_over support name folder)
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${support} ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_options(${name} PRIVATE ${BEATFALL_WARNINGS})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endfunction()

# A test binary with the whole support: the screen harness on the headless engine, the program, a local server.
function(beatfall_test_binary name folder)
  beatfall_test_binary_over(test_support ${name} ${folder} ${ARGN})
endfunction()

# A rules test binary: the store-only support and the scripted services, so that no scene, frame loop, backend or
# screen harness is linked into it. The linker writes its map beside it, listed in BEATFALL_RULES_LINK_MAPS, which
# the RuleTestsLinkNoScreen test reads.
function(beatfall_rules_test_binary name folder)
  beatfall_test_binary_over(test_store_support ${name} ${folder} test_service_doubles ${ARGN})
  if(TARGET ${name})
    set(map "${CMAKE_CURRENT_BINARY_DIR}/${name}.map")
    target_link_options(${name} PRIVATE "LINKER:-Map=${map}")
    set_property(GLOBAL APPEND PROPERTY BEATFALL_RULES_LINK_MAPS "${map}")
  endif()
endfunction()

function(beatfall_benchmark name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE benchmark::benchmark benchmark::benchmark_main)
  target_compile_options(${name} PRIVATE ${BEATFALL_WARNINGS})
endfunction()
