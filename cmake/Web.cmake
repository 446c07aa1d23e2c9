# The browser build: every C++ file sees the gap header for libc++ 13 (floating-point charconv,
# bit_cast) and the stand-in <coroutine>; both fill only what the library lacks. Exceptions are
# caught (the engine's tasks and JSON readers use them) with WebAssembly's own exception handling:
# emscripten's JavaScript-side unwinding sends every call that has a cleanup through JavaScript,
# which made the boot to the title take half again as long.
set(VEYRA_WEB_GAPS "${CMAKE_SOURCE_DIR}/src/frontend/web/libcxx13")
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-isystem ${VEYRA_WEB_GAPS}>"
                    "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${VEYRA_WEB_GAPS}/LibcxxGaps.h>"
                    -fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
set(VEYRA_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(VEYRA_BUILD_BENCH OFF CACHE BOOL "" FORCE)
