velmo_add_bench(bench_research
  SOURCES research_bench.cpp
  DEPS velmo_research
)
