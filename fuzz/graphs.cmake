velmo_add_fuzz(fuzz_load_graph SOURCE load_graph_fuzz.cpp DEPS velmo_graphs
  CORPUS ${PROJECT_SOURCE_DIR}/tests/fixtures/graphs/seeds)
velmo_add_fuzz(fuzz_graph_draw SOURCE graph_draw_fuzz.cpp DEPS velmo_graphs)
velmo_add_fuzz(fuzz_graph_import SOURCE graph_import_fuzz.cpp DEPS velmo_graphs
  CORPUS ${PROJECT_SOURCE_DIR}/tests/fixtures/graphs/import_seeds)
