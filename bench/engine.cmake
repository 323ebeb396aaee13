velmo_add_bench(bench_engine_servo
  SOURCES
    engine_servo_bench.cpp
    ${PROJECT_SOURCE_DIR}/tests/engine/headless_model.cpp
    ${PROJECT_SOURCE_DIR}/tests/engine/recording_host.cpp
  DEPS velmo_graphs
)

velmo_add_bench(bench_engine_speed
  SOURCES
    engine_speed_bench.cpp
    ${PROJECT_SOURCE_DIR}/tests/engine/headless_model.cpp
    ${PROJECT_SOURCE_DIR}/tests/engine/recording_host.cpp
  DEPS velmo_graphs
)

velmo_add_bench(bench_engine_compile
  SOURCES
    engine_compile_bench.cpp
    ${PROJECT_SOURCE_DIR}/tests/engine/headless_model.cpp
    ${PROJECT_SOURCE_DIR}/tests/engine/recording_host.cpp
  DEPS velmo_graphs
)
