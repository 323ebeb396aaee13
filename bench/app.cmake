velmo_add_bench(bench_mpi_dispatch
  SOURCES app_mpi_dispatch_bench.cpp
  DEPS velmo_app
)
# The soak test of the whole application (long: run it by hand).
velmo_add_bench(bench_app_soak
  SOURCES
    app_soak_bench.cpp
    ${PROJECT_SOURCE_DIR}/tests/app/app_drive.cpp
  DEPS velmo_app
)
get_property(velmo_help_file GLOBAL PROPERTY VELMO_HELP_FILE)
target_compile_definitions(bench_app_soak PRIVATE VELMO_HELP_FILE="${velmo_help_file}"
                                                  VELMO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(bench_app_soak velmo_help)
