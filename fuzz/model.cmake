velmo_add_fuzz(fuzz_model_compiler SOURCE model_compiler_fuzz.cpp DEPS velmo_model
  CORPUS ${PROJECT_SOURCE_DIR}/tests/fixtures/model/corpus)
velmo_add_fuzz(fuzz_kind_help SOURCE kind_help_fuzz.cpp DEPS velmo_model
  CORPUS ${PROJECT_SOURCE_DIR}/model/help)
