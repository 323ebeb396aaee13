velmo_add_fuzz(fuzz_model_compiler SOURCE model_compiler_fuzz.cpp DEPS velmo_model
  CORPUS ${PROJECT_SOURCE_DIR}/tests/fixtures/model/corpus)
