velmo_add_fuzz(fuzz_config_file SOURCE config_file_fuzz.cpp DEPS velmo_app
  CORPUS ${PROJECT_SOURCE_DIR}/tests/fixtures/app/config)
# The whole application on random events: a few hundred inputs, each a
# session of its own.
velmo_add_fuzz(fuzz_app_drive
  SOURCE app_drive_fuzz.cpp ${PROJECT_SOURCE_DIR}/tests/app/app_drive.cpp
  DEPS velmo_app RUNS 100
  CORPUS ${PROJECT_SOURCE_DIR}/tests/fixtures/app/drive_seeds)
get_property(velmo_help_file GLOBAL PROPERTY VELMO_HELP_FILE)
target_compile_definitions(fuzz_app_drive PRIVATE VELMO_HELP_FILE="${velmo_help_file}")
add_dependencies(fuzz_app_drive velmo_help)
velmo_add_fuzz(fuzz_freq_command_line SOURCE freq_command_line_fuzz.cpp DEPS velmo_app)
velmo_add_fuzz(fuzz_research_label SOURCE research_label_fuzz.cpp DEPS velmo_app)
velmo_add_fuzz(fuzz_mpi_wire SOURCE mpi_wire_fuzz.cpp DEPS velmo_app)
