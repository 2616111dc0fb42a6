# Warnings on for our own targets; Qt's and libraries' headers are system headers.
function(plovik_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()
