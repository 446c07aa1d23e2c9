# Strict warnings for our own targets. GCC 12's -Wrestrict and -Wnull-dereference report false
# positives inside libstdc++ at -O3 (std::string and streambuf), so they stay off.
function(veyra_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Woverloaded-virtual
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
    $<$<BOOL:${VEYRA_WERROR}>:-Werror>)
endfunction()
