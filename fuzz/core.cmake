velmo_add_fuzz(fuzz_cp866_utf8 SOURCE cp866_utf8_fuzz.cpp DEPS velmo_core)
velmo_add_fuzz(fuzz_text_decode SOURCE text_decode_fuzz.cpp DEPS velmo_core)
