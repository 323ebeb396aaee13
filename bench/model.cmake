velmo_add_bench(bench_model SOURCES model_bench.cpp DEPS velmo_model)
