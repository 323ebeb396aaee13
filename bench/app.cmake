velmo_add_bench(bench_mpi_dispatch
  SOURCES app_mpi_dispatch_bench.cpp
  DEPS velmo_app
)
