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
