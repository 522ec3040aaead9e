# A tip template compiled once and evaluated against a field source, timed
# beside the same lines built with plain string appends and beside reading
# the file anew for every tip.
find_package(benchmark REQUIRED)
add_executable(bench_templates ${CMAKE_CURRENT_LIST_DIR}/bench_templates.cpp)
target_link_libraries(bench_templates PRIVATE vistrel_templates benchmark::benchmark)
target_include_directories(bench_templates PRIVATE ${PROJECT_SOURCE_DIR})
