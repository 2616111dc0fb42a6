# AddressSanitizer and UndefinedBehaviorSanitizer over everything this project
# builds, to run the whole test suite against memory faults. In a build folder
# of its own:
#   cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPLOVIK_ASAN=ON
#   cmake --build build-asan && (cd build-asan && dbus-run-session -- ctest -j4)
# CTest hands every test cmake/sanitizers/lsan.supp (memory the system's
# libraries keep to the end); a test program run by hand wants the same:
#   LSAN_OPTIONS=suppressions=$PWD/cmake/sanitizers/lsan.supp
option(PLOVIK_ASAN "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(PLOVIK_ASAN AND PLOVIK_TSAN)
  message(FATAL_ERROR "PLOVIK_ASAN and PLOVIK_TSAN cannot be combined")
endif()
if(PLOVIK_ASAN)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
    # Qt 6.4 compares empty lists with memcmp(nullptr, nullptr, 0) in its headers.
    -fno-sanitize=nonnull-attribute)
  add_link_options(-fsanitize=address,undefined)
  # For the tests and the programs the build runs (tests/CMakeLists.txt, toolkit/CMakeLists.txt).
  set(PLOVIK_SANITIZER_ENV "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/sanitizers/lsan.supp")
endif()
