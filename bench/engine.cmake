velmo_add_bench(bench_engine_servo
  SOURCES
    engine_servo_bench.cpp
  DEPS velmo_test_support
)
