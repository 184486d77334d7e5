# The layer check (check_layers.cmake) on small trees of its own: a tree that keeps its
# layers passes; an include that points up, a cycle of folders within a layer, a folder the
# picture leaves out and a pictured folder without code each fail, naming what is wrong.
# Run as: cmake -DCHECK=<check_layers.cmake> -DWORK=<an empty folder> -P check_layers_test.cmake
cmake_minimum_required(VERSION 3.20)

string(CONCAT picture "# x\n\n## Layout\n\n```\n"
       "top/                 the top\n"
       "a/  b/               two of one layer\n"
       "base/                the bottom\n"
       "```\n")

# tree(name file=include...): a tree in WORK/name with the picture and one file a folder,
# each holding the includes given ("a/a.h=base/base.h" makes a/a.h include base/base.h).
function(tree name)
  set(root "${WORK}/${name}")
  file(REMOVE_RECURSE "${root}")
  file(WRITE "${root}/README.md" "${picture}")
  foreach(file top/top.cpp a/a.h b/b.h base/base.h)
    file(WRITE "${root}/${file}" "#pragma once\n")
  endforeach()
  foreach(pair IN LISTS ARGN)
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 file)
    list(GET pair 1 included)
    file(APPEND "${root}/${file}" "#include \"${included}\"\n")
  endforeach()
endfunction()

# expect(name status text): the check on WORK/name ends with `status` (0 or 1) and says `text`.
function(expect name status text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK}/${name} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \n]+" " " out "${out}")
  if(NOT (result EQUAL status) OR NOT out MATCHES "${text}")
    message(SEND_ERROR "${name}: status ${result}, said: ${out}")
  endif()
endfunction()

tree(kept top/top.cpp=a/a.h a/a.h=b/b.h b/b.h=base/base.h top/top.cpp=base/base.h)
expect(kept 0 "Every include goes to the same or a lower layer")

tree(up base/base.h=a/a.h)
expect(up 1 "base/base.h \\(base/\\) includes a/a.h \\(a/\\), a layer up")

tree(cycle a/a.h=b/b.h b/b.h=a/a.h top/top.cpp=a/a.h)
expect(cycle 1 "a/ includes from b/, on a cycle of folders b/ includes from a/, on a cycle")

tree(unpictured)
file(WRITE "${WORK}/unpictured/c/c.h" "#pragma once\n")
expect(unpictured 1 "c/ holds code but is not in README.md's picture")

tree(empty)
file(REMOVE "${WORK}/empty/b/b.h")
expect(empty 1 "README.md's picture names b/, which holds no code")

# A unit test may include from above to set up its case.
tree(test_up)
file(WRITE "${WORK}/test_up/base/base_test.cpp" "#include \"top/top.h\"\n")
expect(test_up 0 "Every include goes")

file(REMOVE_RECURSE "${WORK}")
