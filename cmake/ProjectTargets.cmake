# project_library(<name> [RECURSE] [EXCLUDE <subfolders...>] LINK <libs...>)
# A static library of every .cpp/.h in the current folder (main.cpp excluded). With
# RECURSE its subfolders count too, less the EXCLUDEd ones. The folders that hold its
# files are its include directories, so its headers are included by their bare names by
# itself and by what links it; nothing else is: the LINKed libraries are its own
# business, and their headers reach only what links them itself.
function(project_library name)
  cmake_parse_arguments(A "RECURSE" "" "LINK;EXCLUDE" ${ARGN})
  set(_dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(A_RECURSE)
    file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${_dir}/*.cpp ${_dir}/*.h ${_dir}/*.qrc)
  else()
    file(GLOB _src CONFIGURE_DEPENDS ${_dir}/*.cpp ${_dir}/*.h ${_dir}/*.qrc)
  endif()
  foreach(_ex ${A_EXCLUDE})
    list(FILTER _src EXCLUDE REGEX "^${_dir}/${_ex}/")
  endforeach()
  list(FILTER _src EXCLUDE REGEX "/main\\.cpp$")
  set(_dirs "")
  foreach(_f ${_src})
    get_filename_component(_d ${_f} DIRECTORY)
    list(APPEND _dirs ${_d})
  endforeach()
  list(REMOVE_DUPLICATES _dirs)
  add_library(${name} STATIC ${_src} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${name} PUBLIC ${_dirs})
  target_link_libraries(${name} PRIVATE ${A_LINK})
  target_compile_definitions(${name} PUBLIC
      PROJECT_VERSION_TEXT="${PROJECT_VERSION}"
      PROJECT_VERSION_MAJOR_NUM=${PROJECT_VERSION_MAJOR}
      PROJECT_VERSION_MINOR_NUM=${PROJECT_VERSION_MINOR}
      PROJECT_VERSION_PATCH_NUM=${PROJECT_VERSION_PATCH})
endfunction()

# project_tests([ALONE] LINK <libs...>)
# Every tst_*.cpp of the current folder becomes one QtTest executable and one ctest
# test, linked with tests_support (tests/support); every .cpp under the folder's own
# support/ is linked into each of them. ALONE: linked with the LINKed libraries and Qt
# Test only.
function(project_tests)
  cmake_parse_arguments(A "ALONE" "" "LINK" ${ARGN})
  set(_common Qt6::Test)
  if(NOT A_ALONE)
    list(APPEND _common tests_support)
  endif()
  get_filename_component(_folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB _support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/support/*.h)
  set(_supportlib "")
  if(_support)
    set(_supportlib tests_${_folder}_support)
    add_library(${_supportlib} STATIC ${_support})
    target_include_directories(${_supportlib} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/support)
    target_link_libraries(${_supportlib} PUBLIC ${_common} ${A_LINK})
  endif()
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(_t ${_tests})
    get_filename_component(_name ${_t} NAME_WE)
    set(_target ${_folder}_${_name})
    add_executable(${_target} ${_t})
    set_target_properties(${_target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/${_folder})
    target_link_libraries(${_target} PRIVATE ${_common} ${_supportlib} ${A_LINK})
    target_compile_definitions(${_target} PRIVATE
        TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
        APP_OUTPUT_DIR="${APP_OUTPUT_DIR}")
    add_test(NAME ${_target} COMMAND ${_target})
    # A home folder of the test's own (see tests/CMakeLists.txt).
    set(_home ${TEST_HOMES}/${_target})
    set_tests_properties(${_target} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false;HOME=${_home};XDG_CONFIG_HOME=${_home}/.config;XDG_DATA_HOME=${_home}/.local/share;XDG_CACHE_HOME=${_home}/.cache;XDG_STATE_HOME=${_home}/.local/state"
        FIXTURES_REQUIRED fresh_test_homes
        TIMEOUT 300)
  endforeach()
endfunction()
