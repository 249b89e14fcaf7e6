# CPack: Debian packages, made from the build tree by `cd build && cpack` (no second build):
#   hoverweb_<version>_amd64.deb      the program and its assets (/usr/bin/hoverweb,
#                                     /usr/share/hoverweb/assets)
#   hoverweb-dev_<version>_amd64.deb  the libraries, their headers, CMake and pkg-config files
# The program's library dependencies come from dpkg-shlibdeps; what it needs besides its own
# libraries is listed: the Mesa drivers it renders with headless (EGL) and the fonts it draws
# text with. Chromium is recommended, not required: without it every page runs on the
# simulated web and `hoverweb --version` says the browser is not found, so a machine that only
# authors scenes or runs them in CI can leave the browser out (--no-install-recommends), while
# a normal install brings it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hoverweb)
set(CPACK_PACKAGE_VENDOR hoverweb)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mixed-reality web browser")
set(CPACK_PACKAGE_CONTACT "hoverweb developers <hoverweb@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME hoverweb)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS
  "libegl-mesa0, libgl1-mesa-dri, fonts-dejavu-core, fonts-noto-core")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "chromium, fonts-noto-cjk, fonts-noto-color-emoji")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SUGGESTS "ffmpeg, xvfb")
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION
  "mixed-reality web browser\n"
  "Floating browser windows placed in a room through a phone camera image, with real pages "
  "from headless Chromium, keyboards, gaze input and a transform gizmo; scenes and scenarios "
  "run headless (hoverweb run) or in a window (hoverweb view).")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME hoverweb-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
  "hoverweb (= ${PROJECT_VERSION}), libglm-dev, nlohmann-json3-dev, libspdlog-dev, libfmt-dev, "
  "libbullet-dev, libepoxy-dev, libglfw3-dev, libstb-dev, liburiparser-dev, "
  "libturbojpeg0-dev, libfreetype-dev, libharfbuzz-dev, libfribidi-dev, libfontconfig-dev, "
  "libicu-dev, pkg-config")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "mixed-reality web browser: libraries and headers\n"
  "hoverweb's engine and browser modules as static libraries with their public headers, "
  "for find_package(hoverweb) (hoverweb::platform, hoverweb::windows, ...) and pkg-config.")
include(CPack)
