# Rebuilds over a program folder that a user has worked in: what the user changed or added stays,
# shipped files the user left alone follow the data.
#   cmake -DSCRIPT=<copy_program_data.cmake> -DWORK=<scratch folder> -P copy_program_data_test.cmake
set(src "${WORK}/tree")
set(bin "${WORK}/bin")
set(record "${WORK}/copied.txt")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${src}/cfgpara" "${src}/letter" "${src}/theme/default")
file(WRITE "${src}/cfgpara/stitchpara.ini" "factory template")
file(WRITE "${src}/theme/default/motif001.mif" "shipped motif")
file(WRITE "${src}/theme/default/a motif with spaces.mif" "shipped motif 2")

function(copy_data)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE=${src} -DTARGET=${bin} -DRECORD=${record} -P "${SCRIPT}"
                  RESULT_VARIABLE result OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the copy failed")
  endif()
endfunction()

function(expect file text)
  if(NOT EXISTS "${bin}/${file}")
    message(FATAL_ERROR "${file} is missing")
  endif()
  file(READ "${bin}/${file}" got)
  if(NOT got STREQUAL text)
    message(FATAL_ERROR "${file} holds \"${got}\", not \"${text}\"")
  endif()
endfunction()

# A fresh program folder gets everything, empty folders too.
copy_data()
expect(cfgpara/stitchpara.ini "factory template")
expect("theme/default/a motif with spaces.mif" "shipped motif 2")
if(NOT IS_DIRECTORY "${bin}/letter")
  message(FATAL_ERROR "the empty folder letter/ was not made")
endif()

# The user saves the template and adds a motif; a rebuild of unchanged data keeps both.
file(WRITE "${bin}/cfgpara/stitchpara.ini" "user template")
file(WRITE "${bin}/theme/default/mine.mif" "user motif")
copy_data()
expect(cfgpara/stitchpara.ini "user template")
expect(theme/default/mine.mif "user motif")

# Changed data reaches the files the user left alone, never the one the user changed, not even
# on a second change.
file(WRITE "${src}/theme/default/motif001.mif" "better motif")
file(WRITE "${src}/cfgpara/stitchpara.ini" "new factory template")
copy_data()
expect(theme/default/motif001.mif "better motif")
expect(cfgpara/stitchpara.ini "user template")
file(WRITE "${src}/cfgpara/stitchpara.ini" "newer factory template")
copy_data()
expect(cfgpara/stitchpara.ini "user template")

# A shipped file the user removed comes back.
file(REMOVE "${bin}/theme/default/motif001.mif")
copy_data()
expect(theme/default/motif001.mif "better motif")
message(STATUS "the program folder's data keeps the user's changes")
