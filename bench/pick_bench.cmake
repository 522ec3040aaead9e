# Pick-and-describe on drawings of 1,000, 100,000 and 1,000,000 lines, and
# the peak resident bytes per line.
find_package(benchmark REQUIRED)
add_executable(bench_pick ${CMAKE_CURRENT_LIST_DIR}/bench_pick.cpp)
target_link_libraries(bench_pick PRIVATE vistrelsim benchmark::benchmark)
target_compile_definitions(bench_pick PRIVATE VISTREL_ARX_PATH="$<TARGET_FILE:Vistrel>")
add_dependencies(bench_pick Vistrel)
