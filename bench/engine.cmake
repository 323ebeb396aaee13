velmo_add_bench(bench_engine_servo
  SOURCES
    engine_servo_bench.cpp
  DEPS velmo_test_support
)

velmo_add_bench(bench_engine_speed
  SOURCES
    engine_speed_bench.cpp
  DEPS velmo_test_support
)

velmo_add_bench(bench_engine_compile
  SOURCES
    engine_compile_bench.cpp
  DEPS velmo_test_support
)
