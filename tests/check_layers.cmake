# Checks the layers of the code against the picture in README's "Layout": the first block
# between ``` lines of that section names the folders of the code, one layer a line, the top
# layer first (any word of a line that is not a folder ending in "/" is a comment). It fails
#  - on a folder with code that the picture does not name, or a folder it names that has none;
#  - on an include that points up: a file includes only files of its own layer or of the
#    layers below (a unit test may use whatever it needs to set up its case);
#  - on a cycle of folders, an include at a time, within a layer.
# Run as: cmake -DSOURCE_DIR=<top> -P check_layers.cmake
cmake_minimum_required(VERSION 3.20)

# The driver's files that still stand in core/: they count as session/'s until they move there.
set(driver_files_in_core core/session core/session_answers core/session_plan core/session_confirm
    core/session_study core/command_line
    core/contact_block)

# The picture: layer_of_<folder> is its line's number counted from the bottom, 1 the lowest.
file(READ "${SOURCE_DIR}/README.md" readme)
string(REGEX MATCH "\n## Layout\n.*" layout "${readme}")
string(REGEX MATCH "\n```[^\n]*\n([^`]*)\n```" block "${layout}")
if(NOT block)
  message(FATAL_ERROR "README.md has no picture of the layers in its section \"Layout\"")
endif()
string(REPLACE ";" "," picture "${CMAKE_MATCH_1}")  # a list of lines below
string(REPLACE "\n" ";" picture_lines "${picture}")
list(REVERSE picture_lines)
set(pictured "")
set(layer 0)
foreach(line IN LISTS picture_lines)
  string(REGEX REPLACE " +" ";" words "${line}")
  list(FILTER words INCLUDE REGEX "^[a-z0-9_]+(/[a-z0-9_]+)*/$")
  if(NOT words)
    continue()
  endif()
  math(EXPR layer "${layer} + 1")
  foreach(word IN LISTS words)
    string(REGEX REPLACE "/$" "" folder "${word}")
    if(folder IN_LIST pictured)
      message(FATAL_ERROR "README.md's picture of the layers names ${folder}/ twice")
    endif()
    list(APPEND pictured ${folder})
    set(layer_of_${folder} ${layer})
  endforeach()
endforeach()

# The folder a file counts in: its own.
function(folder_of path out)
  string(REGEX REPLACE "\\.(h|cpp)$" "" stem "${path}")
  get_filename_component(folder "${path}" DIRECTORY)
  if(stem IN_LIST driver_files_in_core)
    set(folder session)
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(FILTER sources EXCLUDE REGEX "^(build|\\.)")  # build folders, hidden folders
set(failures "")
set(with_code "")
set(edges "")  # from>to, one for each pair of folders an include joins
foreach(source IN LISTS sources)
  folder_of("${source}" from)
  if(NOT from IN_LIST with_code)
    list(APPEND with_code ${from})
    if(NOT DEFINED layer_of_${from})
      string(APPEND failures "  ${from}/ holds code but is not in README.md's picture\n")
      set(layer_of_${from} 0)
    endif()
  endif()
  if(source MATCHES "_test\\.cpp$")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    folder_of("${included}" to)
    if(to STREQUAL from)
      continue()
    endif()
    if(layer_of_${from} EQUAL 0)
      continue()  # a folder outside the picture, named above
    elseif(NOT DEFINED layer_of_${to})
      string(APPEND failures "  ${source} includes ${included}, of no layer in the picture\n")
    elseif(layer_of_${to} GREATER layer_of_${from})
      string(APPEND failures "  ${source} (${from}/) includes ${included} (${to}/), a layer up\n")
    elseif(NOT "${from}>${to}" IN_LIST edges)
      list(APPEND edges "${from}>${to}")
    endif()
  endforeach()
endforeach()
foreach(folder IN LISTS pictured)
  if(NOT folder IN_LIST with_code)
    string(APPEND failures "  README.md's picture names ${folder}/, which holds no code\n")
  endif()
endforeach()

# Cycles: a folder that includes from no other folder left, or that no other folder left
# includes from, lies on no cycle and is taken away, again and again; the folders that remain
# lie on cycles.
set(remaining ${with_code})
set(taken_one TRUE)
while(taken_one)
  set(taken_one FALSE)
  foreach(folder IN LISTS remaining)
    set(includes_from_one FALSE)
    set(included_by_one FALSE)
    foreach(edge IN LISTS edges)
      string(REPLACE ">" ";" pair "${edge}")
      list(GET pair 0 from)
      list(GET pair 1 to)
      if(from STREQUAL folder AND to IN_LIST remaining)
        set(includes_from_one TRUE)
      elseif(to STREQUAL folder AND from IN_LIST remaining)
        set(included_by_one TRUE)
      endif()
    endforeach()
    if(NOT includes_from_one OR NOT included_by_one)
      list(REMOVE_ITEM remaining ${folder})
      set(taken_one TRUE)
    endif()
  endforeach()
endwhile()
foreach(edge IN LISTS edges)
  string(REPLACE ">" ";" pair "${edge}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  if(from IN_LIST remaining AND to IN_LIST remaining)
    string(APPEND failures "  ${from}/ includes from ${to}/, on a cycle of folders\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "The layers of README.md's \"Layout\" are not kept:\n${failures}")
endif()
message(STATUS "Every include goes to the same or a lower layer, and no folders form a cycle.")
