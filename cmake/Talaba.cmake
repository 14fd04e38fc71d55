# Build helpers shared by every folder of the source tree.

set(TALABA_WARNINGS -Wall -Wextra -Wpedantic)
if(TALABA_WERROR)
  list(APPEND TALABA_WARNINGS -Werror)
endif()

# talaba_library(NAME DEPS dep... [EXCLUDE file...]): one static library per source folder,
# made of the folder's own files; headers are included as "folder/file.h" from src/.
function(talaba_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${TALABA_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# talaba_tests(DEPS dep...): every *_test.cpp of the folder becomes one test program whose
# cases CTest runs one by one, in parallel, on Qt's offscreen platform (tests/support sets the
# environment the cases read: TALABA_SOURCE_DIR, TALABA_BINARY).
function(talaba_tests)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${folder}")
  foreach(test ${tests})
    get_filename_component(stem ${test} NAME_WE)
    set(target test_${prefix}_${stem})
    add_executable(${target} ${test})
    target_compile_options(${target} PRIVATE ${TALABA_WARNINGS})
    target_link_libraries(${target} PRIVATE talaba_test_support ${ARG_DEPS})
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      TEST_PREFIX "${prefix}."
      PROPERTIES TIMEOUT 600)
  endforeach()
endfunction()
