# ThreadSanitizer over everything this project builds, for the code that runs
# on several threads (the calendar store reads files side by side). In a build
# folder of its own:
#   cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLOVIK_TSAN=ON
#   cmake --build build-tsan --target test_icsparallelopen
#   TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/platform/test_icsparallelopen
# Qt, libical and the system libraries are not instrumented: their own
# accesses are not checked (icslibical.h says what libical shares).
option(PLOVIK_TSAN "Build with ThreadSanitizer" OFF)
if(PLOVIK_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
