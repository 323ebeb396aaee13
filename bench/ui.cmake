# Screen composition of the window toolkit.
velmo_add_bench(ui_compose_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ui_compose_bench.cpp
                DEPS velmo_ui velmo_ui_platform)
