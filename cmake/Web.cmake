# The browser build: every C++ file sees the gap header for libc++ 13 (floating-point charconv,
# bit_cast) and the stand-in <coroutine>; both fill only what the library lacks. Exceptions are
# caught (the engine's tasks and JSON readers use them), through emscripten's JavaScript-side
# unwinding: Debian's emscripten ships its libraries prebuilt for that and not for WebAssembly's own.
set(VEYRA_WEB_GAPS "${CMAKE_SOURCE_DIR}/src/frontend/web/libcxx13")
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-isystem ${VEYRA_WEB_GAPS}>"
                    "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${VEYRA_WEB_GAPS}/LibcxxGaps.h>"
                    -fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
set(VEYRA_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(VEYRA_BUILD_BENCH OFF CACHE BOOL "" FORCE)
