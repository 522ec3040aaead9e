# A tip template compiled once and evaluated against a field source, timed
# beside the same lines built with plain string appends and beside reading
# the file anew for every tip.
find_package(benchmark REQUIRED)
add_executable(bench_templates ${CMAKE_CURRENT_LIST_DIR}/bench_templates.cpp)
target_link_libraries(bench_templates PRIVATE vistrel_templates benchmark::benchmark)
target_include_directories(bench_templates PRIVATE ${PROJECT_SOURCE_DIR})

# A templated tip beside the built-in tip of the same entity (one Peek each).
add_executable(bench_templated_tip ${CMAKE_CURRENT_LIST_DIR}/bench_templated_tip.cpp)
target_link_libraries(bench_templated_tip PRIVATE vistrelsim benchmark::benchmark)
target_include_directories(bench_templated_tip PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(bench_templated_tip PRIVATE VISTREL_ARX_PATH="$<TARGET_FILE:Vistrel>")
add_dependencies(bench_templated_tip Vistrel)
