# Reading a drawing of 1,000,000 lines beside the limit of any reader of its
# text, in this process and as whole processes (the editor opening it), and
# the memory a line costs.
find_package(benchmark REQUIRED)
add_executable(bench_read ${CMAKE_CURRENT_LIST_DIR}/bench_read.cpp)
target_link_libraries(bench_read PRIVATE vistrelsim benchmark::benchmark)
target_compile_definitions(bench_read PRIVATE VISTREL_EDITOR_PATH="$<TARGET_FILE:vistrel-editor>")
add_dependencies(bench_read vistrel-editor)
