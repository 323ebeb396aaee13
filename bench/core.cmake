velmo_add_bench(bench_real48 SOURCES real48_bench.cpp DEPS velmo_core)
velmo_add_bench(bench_format_real SOURCES format_real_bench.cpp DEPS velmo_core)
