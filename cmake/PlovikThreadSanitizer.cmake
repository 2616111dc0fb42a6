# ThreadSanitizer over everything this project builds, for the code that runs
# on several threads (the calendar store reads files side by side). In a build
# folder of its own:
#   cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLOVIK_TSAN=ON
#   cmake --build build-tsan && (cd build-tsan && dbus-run-session -- ctest -j4)
# Qt, libical and the system libraries are not instrumented: their own
# accesses are not checked (icslibical.h says what libical shares).
option(PLOVIK_TSAN "Build with ThreadSanitizer" OFF)
if(PLOVIK_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  # For the tests and the programs the build runs (tests/CMakeLists.txt, toolkit/CMakeLists.txt):
  # the system's libraries hand work between their own threads through their
  # own locks, unseen here, so their memory accesses are not checked (ours
  # are). QProcess starts a program through a child that shares the parent's
  # memory until it runs the program (vfork), which leaves the sanitizer
  # believing the parent itself forked; its next thread would end it.
  set(PLOVIK_SANITIZER_ENV
    "TSAN_OPTIONS=ignore_noninstrumented_modules=1:die_after_fork=0:suppressions=${CMAKE_SOURCE_DIR}/cmake/sanitizers/tsan.supp")
endif()
