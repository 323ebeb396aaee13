velmo_add_fuzz(fuzz_stream_decoder SOURCE stream_decoder_fuzz.cpp DEPS velmo_io)
velmo_add_fuzz(fuzz_unit_codec SOURCE unit_codec_fuzz.cpp DEPS velmo_io)
