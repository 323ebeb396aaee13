velmo_add_fuzz(fuzz_config_file SOURCE config_file_fuzz.cpp DEPS velmo_app
  CORPUS ${PROJECT_SOURCE_DIR}/tests/fixtures/app/config)
velmo_add_fuzz(fuzz_freq_command_line SOURCE freq_command_line_fuzz.cpp DEPS velmo_app)
