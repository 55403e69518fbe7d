# Packs the Windows release zip; run by the win32-zip target with
#   -DNAME=<folder inside the zip>  -DZIP=<zip to write>  -DSTAGE=<scratch dir>
#   -DDLLS=<dll;...>  -DREADME=<UTF-8 read-me>  -DLICENSE=<licence text>
#   -DICONV=<iconv program>  -DSTRIP=<strip for the DLLs, may be empty>
#
# The zip holds one folder NAME with the DLLs (symbols stripped), readme.txt
# (the read-me in Shift-JIS) and LICENSE.txt, both with CRLF line ends, as
# Notepad and Japanese Windows expect.
cmake_minimum_required(VERSION 3.25)

foreach(var NAME ZIP STAGE DLLS README LICENSE)
  if(NOT ${var})
    message(FATAL_ERROR "win32_zip.cmake: ${var} is not set")
  endif()
endforeach()
if(NOT ICONV)
  message(FATAL_ERROR "iconv is needed to write the Shift-JIS read-me")
endif()

set(folder ${STAGE}/${NAME})
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${folder})

# windows_text(IN OUT): copies a UTF-8 text with every line end made CRLF.
function(windows_text in out)
  file(READ ${in} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${out} "${text}")
endfunction()

foreach(dll IN LISTS DLLS)
  get_filename_component(dll_name ${dll} NAME)
  file(COPY_FILE ${dll} ${folder}/${dll_name})
  if(STRIP)
    execute_process(COMMAND ${STRIP} --strip-unneeded ${folder}/${dll_name}
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()

windows_text(${LICENSE} ${folder}/LICENSE.txt)

# CRLF first, in UTF-8; then Shift-JIS. iconv fails on any character that
# Shift-JIS cannot hold, and so does the build.
windows_text(${README} ${STAGE}/readme.utf8.txt)
execute_process(COMMAND ${ICONV} -f UTF-8 -t CP932 ${STAGE}/readme.utf8.txt
  OUTPUT_FILE ${folder}/readme.txt
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${README}: cannot be written in Shift-JIS (iconv: ${status})")
endif()
file(REMOVE ${STAGE}/readme.utf8.txt)

# Sorted entries, all dated with the time of packing (or SOURCE_DATE_EPOCH).
file(GLOB_RECURSE entries RELATIVE ${STAGE} ${folder}/*)
list(SORT entries)
string(TIMESTAMP packed "%Y-%m-%d %H:%M:%S" UTC)
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip
                        "--mtime=${packed} UTC" -- ${entries}
  WORKING_DIRECTORY ${STAGE}
  COMMAND_ERROR_IS_FATAL ANY)
