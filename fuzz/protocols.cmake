velmo_add_fuzz(fuzz_protocol_compiler SOURCE protocol_compiler_fuzz.cpp DEPS velmo_model
               CORPUS ${PROJECT_SOURCE_DIR}/examples/arm)
