# One library per layer. Every .cpp file below the layer's folder belongs to it,
# so adding a source file needs no edit here.
function(tavrel_layer name dir)
  cmake_parse_arguments(L "QT" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
  if(name STREQUAL "tavrel_engine")
    # the views are a layer of their own on top of the engine
    list(FILTER srcs EXCLUDE REGEX "/engine/views/")
  endif()
  add_library(${name} STATIC ${srcs} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${L_DEPS})
  if(L_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# A test executable per layer: every .cpp file below tests/<dir>.
function(tavrel_tests name dir)
  cmake_parse_arguments(T "QT" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock)
  # A test folder with its own main.cpp (e.g. one that creates a QApplication) keeps it;
  # the others use GoogleTest's main.
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/tests/${dir}/main.cpp)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  if(T_QT)
    target_link_libraries(${name} PRIVATE Qt6::Test)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  target_compile_definitions(${name} PRIVATE TAVREL_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  set(env
    "TAVREL_DATA=${TAVREL_PROGRAM_FOLDER}"
    "TAVREL_USER_DIR=${CMAKE_BINARY_DIR}/test-home/user"
    "TAVREL_DOCUMENTS=${CMAKE_BINARY_DIR}/test-home/documents"
    "QT_QPA_PLATFORM=offscreen"
    "LC_ALL=C"
    "LANG=C")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${env}")
endfunction()
