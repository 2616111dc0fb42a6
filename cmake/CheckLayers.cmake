cmake_minimum_required(VERSION 3.25)
# Fails when a file includes a header of a layer it may not use, or climbs out
# of its folder with "../". Run by CTest:
#   cmake -DSOURCE_DIR=<tree> -P CheckLayers.cmake
# Each layer may include itself and the layers listed for it; tests, tools and
# benchmarks may include anything. The editor and the settings screens implement
# what the day list asks of them (daylist/host), so they sit above it.
set(allowed_core     core)
set(allowed_platform core platform)
set(allowed_toolkit  core toolkit)
set(allowed_daylist  core toolkit daylist)
set(allowed_editing  core toolkit daylist editing)
set(allowed_settings core toolkit daylist settings)
set(allowed_info     core toolkit info)
set(allowed_shell    core platform toolkit daylist editing settings info shell)
set(layers core platform toolkit daylist editing settings info shell)

set(faults "")
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE sources LIST_DIRECTORIES false
    "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
      file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
      if(header MATCHES "\\.\\./")
        string(APPEND faults "  ${shown}: \"${header}\" climbs out of its folder\n")
      elseif(header MATCHES "^([a-z]+)/")
        set(target_layer "${CMAKE_MATCH_1}")
        if(NOT target_layer IN_LIST allowed_${layer})
          string(APPEND faults "  ${shown}: \"${header}\" (${layer} may include only: ${allowed_${layer}})\n")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes across the layers:\n${faults}")
endif()
message(STATUS "Every include stays within its layer's reach.")
