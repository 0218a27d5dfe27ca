# Each source folder is one library made of every .cpp/.h it holds, its subfolders' included, so
# adding a file needs no CMake edit. A folder with no sources yet becomes an interface library with
# the same links.
function(tceto_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  file(GLOB_RECURSE cpps CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(cpps)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# One test program per folder of tests/, built from every .cpp in it. Its ctest test reports a
# run that skipped tests (exit code 77 from the tests' main) as skipped, not passed. APART takes
# pairs "NAME FILTER": the cases the gtest FILTER selects run as a ctest test NAME of their own,
# outside the folder's test, so that a skip of theirs shows apart.
function(tceto_test_suite name)
  cmake_parse_arguments(ARG "" "" "LINKS;APART" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock)
  target_compile_definitions(test_${name} PRIVATE TCETO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${name}/data")
  set(tests ${name})
  set(apart_filters "")
  while(ARG_APART)
    list(POP_FRONT ARG_APART apart_name apart_filter)
    add_test(NAME ${apart_name} COMMAND test_${name} --gtest_filter=${apart_filter})
    list(APPEND tests ${apart_name})
    list(APPEND apart_filters ${apart_filter})
  endwhile()
  if(apart_filters)
    list(JOIN apart_filters ":" excluded)
    add_test(NAME ${name} COMMAND test_${name} --gtest_filter=-${excluded})
  else()
    add_test(NAME ${name} COMMAND test_${name})
  endif()
  set_tests_properties(${tests} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TCETO_BUILD_DIR=${CMAKE_BINARY_DIR}"
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    SKIP_RETURN_CODE 77)
endfunction()
