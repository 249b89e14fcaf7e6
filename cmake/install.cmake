# cmake --install: the program, its assets, the libraries under src/ with their public headers
# (a module's internal/ folder stays out), the exported CMake targets and a pkg-config file.
#
# Targets: one per module library, named after its folder (hw_engine -> hoverweb::engine,
# hw_web_chromium -> hoverweb::web_chromium, hw_windows -> hoverweb::windows), so a program
# that needs the engine and its files does not link GL, Bullet or Chromium's client; and
# hoverweb::platform, every platform module at once, for a program built on the whole engine.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(HOVERWEB_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/hoverweb)
set(HOVERWEB_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/hoverweb)

# Every library target of the folders below DIR (the modules under src/), in the order they
# were added.
function(hoverweb_libraries_below dir out)
  set(found)
  get_property(subdirs DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    if(sub MATCHES "^${dir}/")
      get_property(targets DIRECTORY ${sub} PROPERTY BUILDSYSTEM_TARGETS)
      foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "STATIC_LIBRARY")
          list(APPEND found ${target})
        endif()
      endforeach()
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# OUT: LIBS ordered so that each library comes before the ones it links (for a static link
# line, as pkg-config hands it out).
function(hoverweb_link_order out)
  set(order)
  set(visiting)
  macro(visit lib)
    if(NOT "${lib}" IN_LIST order AND NOT "${lib}" IN_LIST visiting)
      list(APPEND visiting ${lib})
      get_target_property(deps ${lib} LINK_LIBRARIES)
      foreach(dep IN LISTS deps)
        if(dep IN_LIST ARGN)
          visit(${dep})
        endif()
      endforeach()
      list(PREPEND order ${lib})
    endif()
  endmacro()
  foreach(lib IN LISTS ARGN)
    visit(${lib})
  endforeach()
  set(${out} ${order} PARENT_SCOPE)
endfunction()

hoverweb_libraries_below(${PROJECT_SOURCE_DIR}/src HOVERWEB_LIBRARIES)

foreach(lib IN LISTS HOVERWEB_LIBRARIES)
  string(REGEX REPLACE "^hw_" "" name ${lib})
  set_target_properties(${lib} PROPERTIES EXPORT_NAME ${name})
  # The build tree's include folders (src/, build/generated) are for the build alone.
  get_target_property(includes ${lib} INTERFACE_INCLUDE_DIRECTORIES)
  set(wrapped "$<INSTALL_INTERFACE:${HOVERWEB_INCLUDE_DIR}>")
  if(includes)
    foreach(dir IN LISTS includes)
      list(APPEND wrapped "$<BUILD_INTERFACE:${dir}>")
    endforeach()
  endif()
  set_target_properties(${lib} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${wrapped}")
  add_library(hoverweb::${name} ALIAS ${lib})
endforeach()

add_library(hw_platform INTERFACE)
set_target_properties(hw_platform PROPERTIES EXPORT_NAME platform)
foreach(lib IN LISTS HOVERWEB_LIBRARIES)
  get_target_property(dir ${lib} SOURCE_DIR)
  if(dir MATCHES "^${PROJECT_SOURCE_DIR}/src/platform/")
    target_link_libraries(hw_platform INTERFACE ${lib})
  endif()
endforeach()
add_library(hoverweb::platform ALIAS hw_platform)

install(TARGETS hoverweb RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
# assets/ as share/hoverweb/assets: the program finds it beside its bin/
# (platform/engine/asset_root.h).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/hoverweb/assets COMPONENT program)
install(TARGETS ${HOVERWEB_LIBRARIES} hw_platform EXPORT hoverwebTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
# `cmake --install --strip` and the packages leave the archives' debug information out (CMake
# strips programs and shared libraries only): it is nine tenths of their size.
foreach(lib IN LISTS HOVERWEB_LIBRARIES)
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:${lib}>\")
  endif()" COMPONENT development)
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/ DESTINATION ${HOVERWEB_INCLUDE_DIR}
  COMPONENT development
  FILES_MATCHING PATTERN "*.h"
  PATTERN "internal" EXCLUDE)
install(EXPORT hoverwebTargets NAMESPACE hoverweb:: DESTINATION ${HOVERWEB_CMAKE_DIR}
  COMPONENT development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/package/hoverwebConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/hoverwebConfig.cmake INSTALL_DESTINATION ${HOVERWEB_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/hoverwebConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/hoverwebConfig.cmake
  ${PROJECT_BINARY_DIR}/package/hoverwebConfigVersion.cmake
  DESTINATION ${HOVERWEB_CMAKE_DIR} COMPONENT development)

hoverweb_link_order(ordered ${HOVERWEB_LIBRARIES})
set(HOVERWEB_PC_LIBS "")
foreach(lib IN LISTS ordered)
  string(APPEND HOVERWEB_PC_LIBS " -l${lib}")
endforeach()
# The prefix is found from the .pc file's own place, so a moved or unpacked tree still works.
file(RELATIVE_PATH HOVERWEB_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(${PROJECT_SOURCE_DIR}/cmake/package/hoverweb.pc.in
  ${PROJECT_BINARY_DIR}/package/hoverweb.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/hoverweb.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
