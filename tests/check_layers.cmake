# Checks that no source file includes a file of a layer above its own: the layers of README's
# "Layout", bottom to top. Run as: cmake -DSOURCE_DIR=<top> -P check_layers.cmake
#
# A unit is a folder, except in core/, whose files belong to three layers: the base types
# (run state, run ends, build configurations), the report file set, and the driver; and in
# platform/, the bottom layer, whose console files (platform/posix/terminal_* and
# platform/windows/terminal_*) implement the headers of terminal/ and belong to it.
cmake_minimum_required(VERSION 3.20)

set(allowed_platform platform)
set(allowed_base base)
set(allowed_format base format)
set(allowed_reports base format reports)
set(allowed_terminal base format terminal)
set(allowed_input base format terminal input)
set(allowed_plan base format reports plan)
set(allowed_observe base format input observe)
set(allowed_analysis base format plan analysis)
set(allowed_confirm base format terminal input confirm)
set(allowed_chart base format terminal chart)
set(allowed_results base format reports plan observe analysis confirm results)
set(allowed_driver base format reports terminal input plan observe analysis confirm chart
    results driver)
set(allowed_apps base driver)
foreach(unit base format reports terminal input plan observe analysis confirm chart results
        driver apps)
  list(APPEND allowed_${unit} platform)
endforeach()

function(unit_of path out)
  string(REGEX MATCH "^[a-z]+" folder "${path}")
  if(path MATCHES "^platform/(posix|windows)/terminal_")
    set(folder terminal)
  elseif(folder STREQUAL "core")
    if(path MATCHES "^core/(session|report_listing|command_line|contact_block)[._]")
      set(folder driver)
    elseif(path MATCHES "^core/report_files[._]")
      set(folder reports)
    else()
      set(folder base)
    endif()
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

set(units platform platform/posix platform/windows core format terminal input plan observe
    analysis confirm chart results apps)
set(failures "")
foreach(folder IN LISTS units)
  file(GLOB sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h"
       "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    if(source MATCHES "_test\\.cpp$")
      continue()  # a test may use whatever it needs to set up its case
    endif()
    unit_of("${source}" unit)
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^#include \"[a-z]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
      unit_of("${included}" target)
      if(NOT target IN_LIST allowed_${unit})
        string(APPEND failures "  ${source} (${unit}) includes ${included} (${target})\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "Includes from a higher layer:\n${failures}")
endif()
message(STATUS "Every include goes to the same or a lower layer.")
