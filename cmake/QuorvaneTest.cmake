# quorvane_add_test(NAME <name> SOURCES <files...> LIBS <targets...> LABEL <label>)
#
# Builds a QtTest executable <name> from SOURCES, links it with Qt6::Test, the
# given LIBS and quorvane_warnings, registers it with CTest under the same name
# and labels it <label>. Tests run on the offscreen platform, so they need no
# display. In sanitizer builds, leak detection stays on and any UBSan finding
# aborts the test.

include_guard(GLOBAL)

function(quorvane_add_test)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;LABEL" "SOURCES;LIBS")

    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "quorvane_add_test: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT arg_NAME)
        message(FATAL_ERROR "quorvane_add_test: NAME is required")
    endif()
    if(NOT arg_SOURCES)
        message(FATAL_ERROR "quorvane_add_test(${arg_NAME}): SOURCES is required")
    endif()
    if(NOT arg_LABEL)
        message(FATAL_ERROR "quorvane_add_test(${arg_NAME}): LABEL is required")
    endif()

    add_executable(${arg_NAME} ${arg_SOURCES})
    target_link_libraries(${arg_NAME} PRIVATE Qt6::Test ${arg_LIBS} quorvane_warnings)

    add_test(NAME ${arg_NAME} COMMAND ${arg_NAME})

    set(environment "QT_QPA_PLATFORM=offscreen")
    if(QUORVANE_SANITIZE)
        # intercept_tls_get_addr=0: GCC 12's runtime guesses the layout of each dynamic TLS
        # block (the thread-local storage of a loaded library, e.g. a Qt plugin) from its
        # address, and takes a block that starts 16 bytes into a page for an old C
        # library's; the leak check at exit then scans a bogus range and its tracer dies
        # (signal 11), wherever the heap's layout happens to put a block there. With this
        # C library the interceptor records every block with size 0 anyway, and the leak
        # check still scans the blocks, as allocations of the dynamic linker. Leak
        # detection stays on (tests/sanitizer checks both).
        list(APPEND environment
            "ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0"
            "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
        )
    endif()

    set_tests_properties(${arg_NAME} PROPERTIES
        ENVIRONMENT "${environment}"
        LABELS "${arg_LABEL}"
        # Guards CI against a hung test; not a performance limit.
        TIMEOUT 600
    )
endfunction()
