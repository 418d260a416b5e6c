# Fails when an include of the tool, or of its tests, runs against the folder
# ranks: a file in <root>/<folder>/ may include "<folder>/..." and
# "<lower folder>/..." only. A tool header is always named with its folder,
# never with "..", and every source file lives in a folder of the table.
#   cmake -DRANKS=tools/tuka/folder_ranks.cmake "-DROOTS=tools/tuka|tests/tuka"
#         -P check_include_ranks.cmake
cmake_minimum_required(VERSION 3.25)
include(${RANKS})
string(REPLACE "|" ";" roots "${ROOTS}")

# The headers of the tool, by file name, to catch one included without its
# folder.
set(tool_headers "")
list(GET roots 0 tool_root)
file(GLOB_RECURSE headers RELATIVE ${tool_root} ${tool_root}/*.h)
foreach(header IN LISTS headers)
  get_filename_component(name ${header} NAME)
  list(APPEND tool_headers ${name})
endforeach()

set(faults "")
foreach(root IN LISTS roots)
  file(GLOB_RECURSE sources RELATIVE ${root} ${root}/*.h ${root}/*.cpp ${root}/*.in)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "^([^/]+)/")
      list(APPEND faults "${root}/${source}: not in a folder")
      continue()
    endif()
    set(folder ${CMAKE_MATCH_1})
    tuka_folder_rank(${folder} rank)
    if(rank STREQUAL "")
      list(APPEND faults "${root}/${source}: folder ${folder} has no rank in ${RANKS}")
      continue()
    endif()
    file(STRINGS ${root}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" included "${line}")
      if(included MATCHES "\\.\\.")
        list(APPEND faults "${root}/${source}: includes \"${included}\": name the folder, not ..")
      elseif(included MATCHES "^([^/]+)/")
        set(included_folder ${CMAKE_MATCH_1})
        tuka_folder_rank(${included_folder} included_rank)
        if(NOT included_rank STREQUAL "" AND NOT included_folder STREQUAL folder
           AND NOT included_rank LESS rank)
          list(APPEND faults "${root}/${source}: ${folder} (rank ${rank}) includes \"${included}\" (rank ${included_rank}), and includes run to lower ranks only")
        endif()
      elseif(included IN_LIST tool_headers)
        list(APPEND faults "${root}/${source}: includes \"${included}\" without its folder")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  string(REPLACE ";" "\n" faults "${faults}")
  message(FATAL_ERROR "${faults}")
endif()
