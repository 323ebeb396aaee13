velmo_add_bench(bench_real48 SOURCES real48_bench.cpp DEPS velmo_core)
