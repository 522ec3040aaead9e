# The drawing's portable arithmetic timed beside the C library's functions
# it stands in for, on the arguments a drawing's geometry meets.
find_package(benchmark REQUIRED)
add_executable(bench_math ${CMAKE_CURRENT_LIST_DIR}/bench_math.cpp)
target_link_libraries(bench_math PRIVATE vistrelsim benchmark::benchmark)
target_include_directories(bench_math PRIVATE ${PROJECT_SOURCE_DIR})
