# Whole runs of the editor beside their peers in the same run: start-up
# beside a bare process, describe-all beside the reference-facts script
# (tests/drawings/reference_facts.py, which wrote the drawings' reference
# facts, run by Debian's python3 with python3-ezdxf), stacked duplicates, a
# stray entity far out.
find_package(benchmark REQUIRED)
add_executable(bench_runs ${CMAKE_CURRENT_LIST_DIR}/bench_runs.cpp ${CMAKE_CURRENT_LIST_DIR}/synthetic_drawing.cpp)
target_link_libraries(bench_runs PRIVATE benchmark::benchmark)
target_include_directories(bench_runs PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(bench_runs PRIVATE VISTREL_EDITOR_PATH="$<TARGET_FILE:vistrel-editor>"
  VISTREL_DRAWINGS_DIR="${PROJECT_SOURCE_DIR}/tests/drawings")
add_dependencies(bench_runs vistrel-editor)
