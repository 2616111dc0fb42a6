# Warnings on for our own targets; Qt's and libraries' headers are system headers.
# Each target also gets precompiled common headers, unless it reuses another's.
function(plovik_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  if(NOT reused)
    target_precompile_headers(${target} PRIVATE "${CMAKE_SOURCE_DIR}/cmake/pch/common.h")
  endif()
endfunction()
