# One library per layer, each with an include root of its own.
#
# Every header is included by its path from src/ ("platform/core/World.h", "app/GameBoot.h"), so a
# plain -Isrc would let any file reach any header. Instead each layer gets a folder in the build tree,
# layers/<layer>/, holding symbolic links to its own source folders only, and that folder is the
# layer's public include root. A layer sees its own root and the roots of the layers it links, and
# nothing above: an engine file that includes a game header does not compile, and a platform test
# program links the platform alone. scripts/check-layers.sh says the same in words, without a build.

set(VEYRA_LAYER_ROOT "${CMAKE_BINARY_DIR}/layers")

# Links src/<dir> into an include root as <root>/<dir> (once: the link stays between configurations).
function(veyra_link_folder root dir)
  set(link "${root}/${dir}")
  if(NOT IS_SYMLINK "${link}")
    get_filename_component(parent "${link}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${dir}" "${link}" SYMBOLIC)
  endif()
endfunction()

# veyra_layer(TARGET DIRS <src-relative folders…> [DEPS <targets…>] [LIBS <external targets…>])
# Builds every .cpp under DIRS into a static library whose include root holds DIRS alone.
function(veyra_layer target)
  cmake_parse_arguments(L "" "" "DIRS;DEPS;LIBS" ${ARGN})
  set(root "${VEYRA_LAYER_ROOT}/${target}")
  set(sources "")
  foreach(dir IN LISTS L_DIRS)
    veyra_link_folder("${root}" "${dir}")
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${root}")
  target_link_libraries(${target} PUBLIC ${L_DEPS} ${L_LIBS})
  veyra_warnings(${target})
endfunction()

# Inside the engine and the game the folders have an order too (cmake/folders.txt): groups of
# folders, bottom up. Each group is an object library with an include root of its own, holding its
# folders alone, and it sees the roots of the groups below it: an include of a folder in a group
# above does not compile. A folder whose subfolders are folders of their own (platform/script) gets
# links to its own files instead of one link to the whole folder, so its root does not hold them.
# The layer's library is then built from the objects of all its groups, with a root for all its
# folders, for the layers above.
#
# veyra_layer_of_groups(TARGET LAYER <engine|game> [DEPS <targets…>] [LIBS <external targets…>])
# DEPS and LIBS are what the bottom group (and so every group) and the layer's library link.
function(veyra_layer_of_groups target)
  cmake_parse_arguments(L "" "LAYER" "DEPS;LIBS" ${ARGN})
  file(STRINGS "${CMAKE_SOURCE_DIR}/cmake/folders.txt" lines)
  set(groups "")
  set(every_dir "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(POP_FRONT fields layer group)
    if(NOT layer STREQUAL L_LAYER)
      continue()
    endif()
    list(APPEND groups ${group})
    set(dirs_of_${group} ${fields})
    list(APPEND every_dir ${fields})
  endforeach()

  set(below "")
  set(objects "")
  foreach(group IN LISTS groups)
    set(root "${VEYRA_LAYER_ROOT}/${group}")
    set(sources "")
    foreach(dir IN LISTS dirs_of_${group})
      set(own_subfolders "")
      foreach(other IN LISTS every_dir)
        if(other MATCHES "^${dir}/")
          list(APPEND own_subfolders "${other}")
        endif()
      endforeach()
      if(own_subfolders)
        file(GLOB files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${dir}/*.h")
        file(MAKE_DIRECTORY "${root}/${dir}")
        foreach(file IN LISTS files)
          get_filename_component(name "${file}" NAME)
          if(NOT IS_SYMLINK "${root}/${dir}/${name}")
            file(CREATE_LINK "${file}" "${root}/${dir}/${name}" SYMBOLIC)
          endif()
        endforeach()
        file(GLOB found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp")
      else()
        veyra_link_folder("${root}" "${dir}")
        file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp")
      endif()
      list(APPEND sources ${found})
    endforeach()
    add_library(${group} OBJECT ${sources})
    target_include_directories(${group} PUBLIC "${root}")
    if(below)
      target_link_libraries(${group} PUBLIC ${below})
    else()
      target_link_libraries(${group} PUBLIC ${L_DEPS} ${L_LIBS})
    endif()
    veyra_warnings(${group})
    list(APPEND objects $<TARGET_OBJECTS:${group}>)
    set(below ${group})
  endforeach()

  # The layer's library: every group's objects; its root holds the layer's top folders whole.
  set(root "${VEYRA_LAYER_ROOT}/${target}")
  foreach(dir IN LISTS every_dir)
    set(top "")
    foreach(other IN LISTS every_dir)
      if(dir MATCHES "^${other}/")
        set(top "${other}")
      endif()
    endforeach()
    if(top STREQUAL "")
      veyra_link_folder("${root}" "${dir}")
    endif()
  endforeach()
  add_library(${target} STATIC ${objects})
  target_include_directories(${target} PUBLIC "${root}")
  target_link_libraries(${target} PUBLIC ${L_DEPS} ${L_LIBS})
  set_property(GLOBAL PROPERTY VEYRA_FOLDERS_OF_${L_LAYER} ${every_dir})
endfunction()
