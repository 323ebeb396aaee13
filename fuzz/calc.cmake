velmo_add_fuzz(fuzz_text_viewer SOURCE text_viewer_fuzz.cpp DEPS velmo_calc)
