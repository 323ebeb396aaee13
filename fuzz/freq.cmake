velmo_add_fuzz(fuzz_freq_sweep SOURCE freq_sweep_fuzz.cpp DEPS velmo_freq)
