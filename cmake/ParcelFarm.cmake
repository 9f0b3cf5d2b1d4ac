# Shared build helpers: one static library per engine module, one test program per module.

set(PF_WARNINGS -Wall -Wextra -Wno-unused-parameter)

function(pf_warnings target)
  target_compile_options(${target} PRIVATE ${PF_WARNINGS})
endfunction()

# pf_library(<name> [DIR <dir>] [DEPS <targets>...] [SOURCES ...])
# Sources default to every .cpp of the folder (and below it).
function(pf_library name)
  cmake_parse_arguments(A "" "DIR" "DEPS;SOURCES" ${ARGN})
  if(NOT A_DIR)
    set(A_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT A_SOURCES)
    file(GLOB_RECURSE A_SOURCES CONFIGURE_DEPENDS ${A_DIR}/*.cpp)
  endif()
  if(A_SOURCES)
    add_library(${name} STATIC ${A_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_DEPS})
    pf_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
endfunction()

# pf_test(<name> LIBS <targets>... [SOURCES ...])
# Sources default to every .cpp of the folder. Each GoogleTest case becomes a ctest entry.
function(pf_test name)
  cmake_parse_arguments(A "" "" "LIBS;SOURCES" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT A_SOURCES)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    PF_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    PF_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    PF_DATA_DIR="${CMAKE_SOURCE_DIR}/data"
    PF_BINARY_DIR="${CMAKE_BINARY_DIR}")
  pf_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen\\;SDL_AUDIODRIVER=dummy")
endfunction()

# pf_bench(<name> LIBS <targets>... [SOURCES ...])
function(pf_bench name)
  cmake_parse_arguments(A "" "" "LIBS;SOURCES" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT A_SOURCES)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE PF_DATA_DIR="${CMAKE_SOURCE_DIR}/data"
    PF_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  pf_warnings(${name})
endfunction()

# Adds every immediate sub-folder that has a CMakeLists.txt.
function(pf_add_subdirectories)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# pf_engine_module(<module> [DEPS ...]): the library engine_<module> from the current folder.
function(pf_engine_module module)
  cmake_parse_arguments(A "" "" "DEPS;SOURCES" ${ARGN})
  if(A_SOURCES)
    pf_library(engine_${module} DEPS ${A_DEPS} SOURCES ${A_SOURCES})
  else()
    pf_library(engine_${module} DEPS ${A_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY PF_ENGINE_MODULES engine_${module})
endfunction()
