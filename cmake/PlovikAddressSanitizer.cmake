# AddressSanitizer and UndefinedBehaviorSanitizer over everything this project
# builds, to run the whole test suite against memory faults. In a build folder
# of its own:
#   cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPLOVIK_ASAN=ON
#   cmake --build build-asan && (cd build-asan && dbus-run-session -- ctest -j4)
# plovik-dayquery leaves its store to the end of the process on purpose, so
# the two suites that run it report that as a leak unless run with
# ASAN_OPTIONS=detect_leaks=0.
option(PLOVIK_ASAN "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(PLOVIK_ASAN AND PLOVIK_TSAN)
  message(FATAL_ERROR "PLOVIK_ASAN and PLOVIK_TSAN cannot be combined")
endif()
if(PLOVIK_ASAN)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
    # Qt 6.4 compares empty lists with memcmp(nullptr, nullptr, 0) in its headers.
    -fno-sanitize=nonnull-attribute)
  add_link_options(-fsanitize=address,undefined)
endif()
