# Warnings on for our own targets; Qt's and libraries' headers are system headers.
# The common headers are precompiled once, in plovik_core, and reused by every
# other target that does not bring its own (the tests share theirs).
function(plovik_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  if(reused)
    return()
  endif()
  if(target STREQUAL "plovik_core")
    target_precompile_headers(${target} PRIVATE "${CMAKE_SOURCE_DIR}/cmake/pch/common.h")
  else()
    set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM plovik_core)
  endif()
endfunction()
