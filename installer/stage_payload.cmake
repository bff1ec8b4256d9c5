# Stages the payload of the installer: the install tree as a ZIP whose entries lie under the
# program folder, and the editor program beside it, each binary without its debug information.
#   STAGE: the staging folder; TOP: the program folder's name; EDITOR: the editor program;
#   BINARIES, DATA: "|"-separated files for the program folder and for its "resources" folder;
#   PROGRAM_DATA: the tree of the program folder's data folders, packed as it stands.
string(REPLACE "|" ";" binaries "${BINARIES}")
string(REPLACE "|" ";" data "${DATA}")
set(tree "${STAGE}/tree")
file(REMOVE_RECURSE "${tree}")
file(MAKE_DIRECTORY "${tree}/${TOP}/resources")

function(strip_copy source target)
  file(COPY_FILE "${source}" "${target}")
  if(STRIP)
    execute_process(COMMAND "${STRIP}" --strip-debug "${target}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "cannot strip ${target}")
    endif()
  endif()
  file(CHMOD "${target}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
       WORLD_READ WORLD_EXECUTE)
endfunction()

foreach(file ${binaries})
  get_filename_component(name "${file}" NAME)
  strip_copy("${file}" "${tree}/${TOP}/${name}")
endforeach()
foreach(file ${data})
  file(COPY "${file}" DESTINATION "${tree}/${TOP}/resources"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()

if(PROGRAM_DATA)
  if(NOT IS_DIRECTORY "${PROGRAM_DATA}/cfgpara")
    message(FATAL_ERROR "the program folder's data is missing: ${PROGRAM_DATA}")
  endif()
  file(GLOB program_data LIST_DIRECTORIES true "${PROGRAM_DATA}/*")
  file(COPY ${program_data} DESTINATION "${tree}/${TOP}"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
       DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                             WORLD_EXECUTE)
endif()

file(REMOVE "${STAGE}/tree.zip.part")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${STAGE}/tree.zip.part" --format=zip "${TOP}"
                WORKING_DIRECTORY "${tree}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot pack the install tree")
endif()
file(RENAME "${STAGE}/tree.zip.part" "${STAGE}/tree.zip")
strip_copy("${EDITOR}" "${STAGE}/NorvaneDraw.part")
file(RENAME "${STAGE}/NorvaneDraw.part" "${STAGE}/NorvaneDraw")
file(REMOVE_RECURSE "${tree}")
