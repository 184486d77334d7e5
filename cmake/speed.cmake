# The optimisation choices that differ from the build type's, all in this one file (their
# figures: bench/README.md). The link of the programs, the largest of them, is ROBUST_LINK in
# the top-level CMakeLists.txt.

# The results file and the page (results/) are written at most once, at the end of a run with
# --json or --html, but their code is mapped in every run: built for size.
target_compile_options(robust_results PRIVATE -Os)

# The randomization test shuffles the 18 S/N ratios 9999 times: optimised in every build, the
# sanitizer's Debug build included, so that a run with --json or --html and the statistical
# tests stay quick.
set_source_files_properties(analysis/randomization.cpp DIRECTORY analysis
                            PROPERTIES COMPILE_OPTIONS -O2)

# A program linked statically takes in every object of the static C and C++ libraries that it
# reaches; --gc-sections leaves out the sections of those objects that nothing calls, among
# them much of the stream and locale code that Boost.Math's <iostream> brings in (its
# initialisation is run but uses little of it): the text 3.00 -> 2.52 MB, a session's page
# faults 111 -> 102 and its peak resident memory 0.22 MiB lower, no change in time
# (bench/README.md).
if(ROBUST_LINK_USED STREQUAL "static")
  list(APPEND ROBUST_PROGRAM_LINK_OPTIONS -Wl,--gc-sections)
endif()
