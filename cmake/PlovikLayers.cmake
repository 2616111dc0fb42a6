# Each library exposes only its own folder. Its include root holds one link to
# that folder, so "core/..." resolves everywhere core is linked, while a header
# of a layer that is not linked cannot be found at all.
function(plovik_expose_folder target folder)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
