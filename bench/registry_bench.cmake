# Loading and saving registry files of 5,000 to 100,000 keys.
find_package(benchmark REQUIRED)
add_executable(bench_registry ${CMAKE_CURRENT_LIST_DIR}/bench_registry.cpp)
target_link_libraries(bench_registry PRIVATE vistrelsim benchmark::benchmark)
