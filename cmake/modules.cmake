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
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # A test that drives Chromium keeps a browser, its renderer and GPU processes busy beside
  # itself: it takes two of ctest's parallel slots, so a full run does not starve the browsers.
  set(processors 1)
  if("chromium" IN_LIST T_LABELS)
    set(processors 2)
  endif()
  gtest_discover_tests(${name} NO_PRETTY_VALUES
    PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}" PROCESSORS ${processors}
    DISCOVERY_TIMEOUT 60)
endfunction()

# hoverweb_embed_glsl(TARGET NAMESPACE ns): embeds the module's shaders/*.glsl into TARGET as
# the generated header "<module path>/glsl_sources.h" (relative to src/, e.g.
# "windows/glsl_sources.h"), one render::ShaderSource constant per file in namespace `ns`
# (window.glsl -> ns::kWindow). The module's shader registration includes that header; GL
# compile errors name the file as "<module path>/shaders/window.glsl" with its own lines.
function(hoverweb_embed_glsl target)
  cmake_parse_arguments(E "" "NAMESPACE" "" ${ARGN})
  file(GLOB glsl_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/shaders/*.glsl)
  list(SORT glsl_files)
  string(REPLACE ";" "," glsl_list "${glsl_files}")
  file(RELATIVE_PATH module ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(header ${PROJECT_BINARY_DIR}/generated/${module}/glsl_sources.h)
  add_custom_command(
    OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -DSOURCES=${glsl_list} -DOUTPUT=${header}
            -DNAMESPACE=${E_NAMESPACE} -DFILE_PREFIX=${module}/shaders/
            -P ${PROJECT_SOURCE_DIR}/cmake/embed_glsl.cmake
    DEPENDS ${glsl_files} ${PROJECT_SOURCE_DIR}/cmake/embed_glsl.cmake
    COMMENT "Embedding the GLSL shaders of ${module}")
  target_sources(${target} PRIVATE ${header})
  target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/generated)
endfunction()
