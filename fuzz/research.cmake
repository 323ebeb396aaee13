velmo_add_fuzz(fuzz_research_file SOURCE research_file_fuzz.cpp DEPS velmo_research
  CORPUS ${PROJECT_SOURCE_DIR}/tests/fixtures/research/seeds)
