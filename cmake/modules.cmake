# hoverweb_add_modules(ROOT): adds every folder below ROOT that holds a CMakeLists.txt,
# so a new module is a new folder and no central list has to be edited.
# Targets may link to each other in any order: CMake resolves them at generate time.
function(hoverweb_add_modules root)
  file(GLOB_RECURSE lists RELATIVE ${root} CONFIGURE_DEPENDS ${root}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(file IN LISTS lists)
    get_filename_component(dir ${file} DIRECTORY)
    add_subdirectory(${root}/${dir})
  endforeach()
endfunction()

# hoverweb_test(NAME SOURCES... [LIBS libs...] [LABELS labels...])
# One test executable per area; each test case becomes a ctest entry with a timeout.
function(hoverweb_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name}
    PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}"
    DISCOVERY_TIMEOUT 60)
endfunction()
