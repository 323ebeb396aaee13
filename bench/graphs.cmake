velmo_add_bench(bench_graphs_file SOURCES graphs_file_bench.cpp DEPS velmo_graphs)
velmo_add_bench(bench_graphs_draw SOURCES graphs_draw_bench.cpp DEPS velmo_graphs)
velmo_add_bench(bench_graphs_output
  SOURCES
    graphs_output_bench.cpp
    ${PROJECT_SOURCE_DIR}/tests/engine/headless_model.cpp
    ${PROJECT_SOURCE_DIR}/tests/engine/recording_host.cpp
  DEPS velmo_graphs
)
