velmo_add_bench(bench_research
  SOURCES research_bench.cpp
  DEPS velmo_research
)
velmo_add_bench(bench_research_draw
  SOURCES research_draw_bench.cpp
  DEPS velmo_research
)
