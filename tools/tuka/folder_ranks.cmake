# The folders of tools/tuka (and of tests/tuka) and their ranks. A file may
# include from its own folder and from folders of a lower rank; folders of
# the same rank stay out of each other. A new folder is listed here first.
set(TUKA_FOLDER_RANKS
  io=0
  random=0
  orbits=1
  recordings=1
  scenario=2
  model=3
  fix=4
  error=5
  campaign=6
  pairs=6
  expected=6
  maps=7
  webmap=8
  reports=9
  runs=10
  handover=10
  cli=11)

# tuka_folder_rank(<folder> <variable>): the folder's rank, or "" when it has
# none.
function(tuka_folder_rank folder variable)
  set(rank "")
  foreach(entry IN LISTS TUKA_FOLDER_RANKS)
    string(REPLACE "=" ";" pair ${entry})
    list(GET pair 0 name)
    if(name STREQUAL folder)
      list(GET pair 1 rank)
    endif()
  endforeach()
  set(${variable} "${rank}" PARENT_SCOPE)
endfunction()

# tuka_check_folder_links(): fails the configuration when a folder's target
# links the target of a folder of the same or a higher rank.
function(tuka_check_folder_links)
  foreach(entry IN LISTS TUKA_FOLDER_RANKS)
    string(REPLACE "=" ";" pair ${entry})
    list(GET pair 0 folder)
    list(GET pair 1 rank)
    if(NOT TARGET tuka_${folder})
      continue()
    endif()
    get_target_property(links tuka_${folder} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(link MATCHES "^tuka_(.+)$")
        tuka_folder_rank(${CMAKE_MATCH_1} linked_rank)
        if(NOT linked_rank STREQUAL "" AND NOT linked_rank LESS rank)
          message(FATAL_ERROR "tuka_${folder} (rank ${rank}) links ${link} "
                              "(rank ${linked_rank}): a folder uses only lower ranks")
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()
