# Settings shared by every target the project compiles itself. Libraries found on the system
# (GoogleTest, libpng, ...) never get these.

option(XAN_WARNINGS_AS_ERRORS "Treat compiler warnings in our own code as errors" ON)

# Marks a target as ours: full warnings, fatal by default.
function(xan_project_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(XAN_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A shared library must resolve every symbol when it is linked, not when the host loads it.
# Clang leaves its sanitizer runtime undefined in shared libraries (the program brings it), so
# the check is left out of clang's sanitized builds.
function(xan_shared_library_checks target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang"
     AND "${CMAKE_CXX_FLAGS} ${CMAKE_SHARED_LINKER_FLAGS}" MATCHES "-fsanitize")
    return()
  endif()
  target_link_options(${target} PRIVATE "LINKER:--no-undefined")
endfunction()

# Collects the *.cpp files below each of the given folders (relative to the repository root)
# into out_var. The glob is checked on every build, so files added later are picked up.
function(xan_collect_sources out_var)
  set(sources)
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  list(SORT sources)
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

# Each layer sees only the folders it may include, so that an include that climbs (the
# platform including the module, viewing/ including editor/) fails to build. A layer's include
# folder, build/include/<layer>/, holds a link to each folder it may use (relative to the
# repository root), so includes keep reading "platform/base/XANString.h". Sets out_var to the
# folder. The platform's folder comes with linking xanplatform; the tests, benchmarks and
# fuzz targets, at the top, see the whole repository.
function(xan_layer_include_folder out_var layer)
  set(dir "${PROJECT_BINARY_DIR}/include/${layer}")
  file(MAKE_DIRECTORY "${dir}")
  # Only links live here: removing one never touches the folder it points to.
  file(GLOB old LIST_DIRECTORIES true "${dir}/*")
  if(old)
    file(REMOVE ${old})
  endif()
  foreach(folder IN LISTS ARGN)
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${dir}/${folder}" SYMBOLIC)
  endforeach()
  set(${out_var} "${dir}" PARENT_SCOPE)
endfunction()

# For the targets at the top (tests, benchmarks, fuzz targets): the whole repository, ahead
# of the layers' folders, so every header is reached by one path.
function(xan_sees_everything target)
  target_include_directories(${target} BEFORE PRIVATE "${PROJECT_SOURCE_DIR}")
endfunction()
