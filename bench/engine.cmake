velmo_add_bench(bench_engine_servo
  SOURCES
    engine_servo_bench.cpp
    ${PROJECT_SOURCE_DIR}/tests/engine/headless_model.cpp
    ${PROJECT_SOURCE_DIR}/tests/engine/recording_host.cpp
  DEPS velmo_graphs
)
