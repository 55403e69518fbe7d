# Checked builds. Both options instrument every target made after this file
# is included, so it is included before the first add_subdirectory.
#
#   ZEMRAK_SANITIZE  AddressSanitizer and UndefinedBehaviorSanitizer on the
#                    whole build; the test suite then runs checked.
#   ZEMRAK_FUZZ      the same, plus libFuzzer coverage, and the fuzz targets
#                    under fuzz/ (clang only: CMAKE_CXX_COMPILER=clang++).
option(ZEMRAK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ZEMRAK_FUZZ "Build the libFuzzer targets (clang)" OFF)

if(ZEMRAK_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ZEMRAK_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
if((ZEMRAK_SANITIZE OR ZEMRAK_FUZZ) AND WIN32)
  message(FATAL_ERROR "The sanitizer builds are native builds only")
endif()

if(ZEMRAK_SANITIZE OR ZEMRAK_FUZZ)
  # Any finding stops the program, so a test or fuzz run cannot pass over it.
  set(zemrak_sanitizers address,undefined)
  add_compile_options(-fsanitize=${zemrak_sanitizers} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=${zemrak_sanitizers})
  if(ZEMRAK_FUZZ)
    # Coverage for the fuzzer in every library; the fuzz targets link the
    # fuzzer's own main.
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endif()
