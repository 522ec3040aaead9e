# The mouse hook benchmark: the module's hook on its common path against a
# bare hook that only passes the call on.
find_package(benchmark REQUIRED)
add_executable(hook_bench ${CMAKE_CURRENT_LIST_DIR}/hook_bench.cpp)
target_link_libraries(hook_bench PRIVATE vistrelsim benchmark::benchmark)
target_compile_definitions(hook_bench PRIVATE VISTREL_ARX_PATH="$<TARGET_FILE:Vistrel>")
add_dependencies(hook_bench Vistrel)
