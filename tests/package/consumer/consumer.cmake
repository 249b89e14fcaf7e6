# A program built on an installed hoverweb, as its users build one. install_test.sh copies it
# to a scratch folder as its CMakeLists.txt (here the module glob would take it for a module).
cmake_minimum_required(VERSION 3.25)
project(hoverweb_consumer LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(hoverweb 0.1 REQUIRED)
add_executable(consumer main.cpp)
target_link_libraries(consumer PRIVATE hoverweb::platform)
