velmo_add_bench(bench_unit_codec SOURCES unit_codec_bench.cpp DEPS velmo_io)
