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

# tempalo_offscreen_platform(<WxH> <var>): the offscreen platform with one screen of
# that size (its windows get a frame of the platform's own); the default screen of
# the tests is 1920x1080, where the main window has the size it is designed at.
function(tempalo_offscreen_platform size var)
  string(REPLACE "x" ";" sides ${size})
  list(GET sides 0 width)
  list(GET sides 1 height)
  set(config ${CMAKE_BINARY_DIR}/screens/${size}.json)
  file(CONFIGURE OUTPUT ${config} CONTENT [=[{ "windowFrameMargins": true, "screens": [ { "name": "screen-@size@", "x": 0, "y": 0, "width": @width@, "height": @height@, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }
]=] @ONLY)
  set(${var} "offscreen:configfile=${config}" PARENT_SCOPE)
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
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${target}-bin)
  tempalo_register_test(${target} ${target} 1920x1080)
endfunction()

# tempalo_register_test(<name> <target> <WxH>): the test program as a CTest test
# on a screen of the size. Test programs run in parallel: each test gets a home
# of its own, so local stores and settings never meet; the runs of one program
# share its program folder (the client list beside it) and so run one after the other.
function(tempalo_register_test name target size)
  set(home ${CMAKE_BINARY_DIR}/testhome/${name})
  file(MAKE_DIRECTORY ${home}/run)
  file(CHMOD ${home}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  tempalo_offscreen_platform(${size} platform)
  add_test(NAME ${name} COMMAND ${target})
  set_tests_properties(${name} PROPERTIES
    FIXTURES_REQUIRED mariadb
    TIMEOUT 300
    RESOURCE_LOCK ${target}
    ENVIRONMENT "QT_QPA_PLATFORM=${platform};TEMPALO_TEST_DB_DIR=${TEMPALO_TEST_DB_DIR};TEMPALO_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures;TEMPALO_TEST_NAME=${name};HOME=${home};XDG_RUNTIME_DIR=${home}/run"
    ENVIRONMENT_MODIFICATION "XDG_DATA_HOME=unset:;XDG_CONFIG_HOME=unset:;XDG_CACHE_HOME=unset:;TEMPALO_AUTO_CONFIRM=unset:")
endfunction()

# Every .cpp of the calling folder whose name starts with tst_ becomes a test.
function(tempalo_tests_in_folder)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(t IN LISTS tests)
    tempalo_test(${t})
  endforeach()
endfunction()
