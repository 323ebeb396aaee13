velmo_add_fuzz(fuzz_headless_script SOURCE ui_platform_script_fuzz.cpp DEPS velmo_ui_platform
               CORPUS ${PROJECT_SOURCE_DIR}/tests/fixtures/ui_platform/script_seeds)
velmo_add_fuzz(fuzz_png_image SOURCE ui_platform_png_fuzz.cpp DEPS velmo_ui_platform
               CORPUS ${PROJECT_SOURCE_DIR}/tests/fixtures/ui_platform/png_seeds)
