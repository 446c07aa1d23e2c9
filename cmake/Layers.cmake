# One library per layer, each with an include root of its own.
#
# Every header is included by its path from src/ ("platform/core/World.h", "app/GameBoot.h"), so a
# plain -Isrc would let any file reach any header. Instead each layer gets a folder in the build tree,
# layers/<layer>/, holding symbolic links to its own source folders only, and that folder is the
# layer's public include root. A layer sees its own root and the roots of the layers it links, and
# nothing above: an engine file that includes a game header does not compile, and a platform test
# program links the platform alone. scripts/check-layers.sh says the same in words, without a build.

set(VEYRA_LAYER_ROOT "${CMAKE_BINARY_DIR}/layers")

# veyra_layer(TARGET DIRS <src-relative folders…> [DEPS <targets…>] [LIBS <external targets…>])
# Builds every .cpp under DIRS into a static library whose include root holds DIRS alone.
function(veyra_layer target)
  cmake_parse_arguments(L "" "" "DIRS;DEPS;LIBS" ${ARGN})
  set(root "${VEYRA_LAYER_ROOT}/${target}")
  set(sources "")
  foreach(dir IN LISTS L_DIRS)
    set(link "${root}/${dir}")
    if(NOT IS_SYMLINK "${link}")
      get_filename_component(parent "${link}" DIRECTORY)
      file(MAKE_DIRECTORY "${parent}")
      file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${dir}" "${link}" SYMBOLIC)
    endif()
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${root}")
  target_link_libraries(${target} PUBLIC ${L_DEPS} ${L_LIBS})
  veyra_warnings(${target})
endfunction()
