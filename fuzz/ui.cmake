# The help file reader and the help source reader of the toolkit.
velmo_add_fuzz(help_file_fuzz SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/help_file_fuzz.cpp DEPS velmo_ui)
velmo_add_fuzz(help_source_fuzz SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/help_source_fuzz.cpp DEPS velmo_ui
               CORPUS ${PROJECT_SOURCE_DIR}/ui/toolkit/help)
velmo_add_fuzz(fuzz_text_viewer SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/text_viewer_fuzz.cpp DEPS velmo_ui)
