# Helpers shared by all layers.
#
# tempalo_layer(<name> DEPENDS <layers...>) builds the calling folder into a static
# library of that name from every .cpp/.h/.qrc in the folder, so new files need
# no CMake edits. Includes are always written relative to src/ ("platform/X.h").

set(TEMPALO_QT_LIBS Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::Network Qt6::PrintSupport)
set(TEMPALO_WARNINGS -Wall -Wextra)
if(TEMPALO_WARNINGS_AS_ERRORS)
  list(APPEND TEMPALO_WARNINGS -Werror)
endif()

function(tempalo_layer name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  if(NOT sources)
    # A layer whose first class has not been written yet still links.
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    # Written only when missing or different, so a new configure run does not relink.
    file(CONFIGURE OUTPUT ${empty} CONTENT "// This layer has no classes yet.\n")
    set_source_files_properties(${empty} PROPERTIES SKIP_AUTOGEN ON)
    set(sources ${empty})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/src)
  target_compile_options(${name} PRIVATE ${TEMPALO_WARNINGS})
  target_link_libraries(${name} PUBLIC ${TEMPALO_QT_LIBS} ${ARG_DEPENDS})
  set_property(GLOBAL APPEND PROPERTY TEMPALO_LAYERS ${name})
endfunction()

# tempalo_test(<file.cpp>) builds one QtTest program and registers it with CTest.
# Every test may use the private MariaDB started by the "mariadb" fixture.
function(tempalo_test source)
  get_filename_component(base ${source} NAME_WE)
  get_filename_component(area ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(target ${area}_${base})
  add_executable(${target} ${source})
  target_compile_options(${target} PRIVATE ${TEMPALO_WARNINGS})
  target_link_libraries(${target} PRIVATE tempalo_all testsupport Qt6::Test)
  # Test programs run in parallel: each gets a program folder and a home of
  # its own, so client lists, local stores and settings never meet.
  set(home ${CMAKE_BINARY_DIR}/testhome/${target})
  file(MAKE_DIRECTORY ${home}/run)
  file(CHMOD ${home}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${target}-bin)
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES
    FIXTURES_REQUIRED mariadb
    TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TEMPALO_TEST_DB_DIR=${TEMPALO_TEST_DB_DIR};TEMPALO_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures;TEMPALO_TEST_NAME=${target};HOME=${home};XDG_RUNTIME_DIR=${home}/run"
    ENVIRONMENT_MODIFICATION "XDG_DATA_HOME=unset:;XDG_CONFIG_HOME=unset:;XDG_CACHE_HOME=unset:;TEMPALO_AUTO_CONFIRM=unset:")
endfunction()

# Every .cpp of the calling folder whose name starts with tst_ becomes a test.
function(tempalo_tests_in_folder)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(t IN LISTS tests)
    tempalo_test(${t})
  endforeach()
endfunction()
