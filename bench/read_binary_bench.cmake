# Reading drawings as text and, written again as binary DXF, as binary:
# the one pass's speed on either encoding of the same records.
find_package(benchmark REQUIRED)
add_executable(bench_read_binary ${CMAKE_CURRENT_LIST_DIR}/bench_read_binary.cpp)
target_link_libraries(bench_read_binary PRIVATE vistrelsim benchmark::benchmark)
target_include_directories(bench_read_binary PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(bench_read_binary PRIVATE VISTREL_DRAWINGS_DIR="${PROJECT_SOURCE_DIR}/tests/drawings")
