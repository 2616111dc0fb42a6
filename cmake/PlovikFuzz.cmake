# The libFuzzer targets (tests/fuzz): clang with ASan and UBSan. Everything
# this project builds is instrumented alike, so that every target can reuse
# the one precompiled header and links the sanitizers' runtime; only the
# fuzz executables add the fuzzer's own main. In a build folder of its own:
#   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DPLOVIK_FUZZ=ON
option(PLOVIK_FUZZ "Build the libFuzzer targets (clang with ASan and UBSan)" OFF)
if(PLOVIK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PLOVIK_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++-14)")
  endif()
  if(PLOVIK_ASAN OR PLOVIK_TSAN)
    message(FATAL_ERROR "PLOVIK_FUZZ brings its own sanitizers; build it without PLOVIK_ASAN and PLOVIK_TSAN")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined
    # Qt 6.4 compares empty lists with memcmp(nullptr, nullptr, 0) in its headers.
    -fno-sanitize=nonnull-attribute)
  add_link_options(-fsanitize=address,undefined)
endif()
