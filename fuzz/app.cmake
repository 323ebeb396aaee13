velmo_add_fuzz(fuzz_config_file SOURCE config_file_fuzz.cpp DEPS velmo_app
  CORPUS ${PROJECT_SOURCE_DIR}/tests/fixtures/app/config)
