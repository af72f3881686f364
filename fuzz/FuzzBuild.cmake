# The fuzzing build (SALDOS_BUILD_FUZZERS=ON): clang only. Every library of the program is built
# with coverage for the fuzzer and with the address and undefined-behaviour sanitizers, so that a
# fault deep inside the code under test is seen where it happens; the harness executables add
# the libFuzzer driver. Meant for its own build folder (tools/fuzz-smoke uses build-fuzz/).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "SALDOS_BUILD_FUZZERS needs clang (e.g. -DCMAKE_CXX_COMPILER=clang++)")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer -g)
add_link_options(-fsanitize=address,undefined)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR} ${CMAKE_BINARY_DIR}/fuzz)
