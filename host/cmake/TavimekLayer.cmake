# tavimek_layer(<folder> SOURCES ... [LINKS ...]) makes the static library
# tavimek_<folder> from src/<folder>.
#
# Its headers are included as "<folder>/name.h", and only by code that links
# the library: the include path each library hands on is a folder of its
# own in the build tree that holds a single link, <folder> -> src/<folder>.
# No target sees src/ as a whole, so a header of a layer that was not
# linked, an upper one, does not exist for the compiler.
#
# LINKS are the layers (and packages) whose headers this one's headers
# include; private packages are added with target_link_libraries by the
# caller.
function(tavimek_layer folder)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "SOURCES;LINKS")
  set(target tavimek_${folder})
  add_library(${target} STATIC ${LAYER_SOURCES})
  set(root "${CMAKE_BINARY_DIR}/include/${folder}")
  file(MAKE_DIRECTORY "${root}")
  if(NOT EXISTS "${root}/${folder}")
    file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${folder}" SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC "${root}")
  if(LAYER_LINKS)
    target_link_libraries(${target} PUBLIC ${LAYER_LINKS})
  endif()
endfunction()
