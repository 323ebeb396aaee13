velmo_add_fuzz(fuzz_engine_run SOURCE engine_run_fuzz.cpp DEPS velmo_graphs
  CORPUS ${PROJECT_SOURCE_DIR}/tests/fixtures/engine/seeds)
