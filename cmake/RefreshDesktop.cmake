# Run at install: refreshes the desktop's caches of file types and launchers
# under the install prefix, so that the project type and the program's
# launcher are known at once. A staged install (DESTDIR) is not where the
# files will live; there nothing is refreshed. A missing tool is said, and a
# tool that fails is a warning: the files themselves are in place.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  message(STATUS "Staged install: the desktop's file type and launcher caches are left to the target")
  return()
endif()

function(lumora_refresh tool folder)
  find_program(tool_path ${tool} NO_CACHE)
  if(NOT tool_path)
    message(STATUS "Not refreshed (${tool} is not installed): ${folder}")
    return()
  endif()
  execute_process(COMMAND ${tool_path} ${folder} RESULT_VARIABLE result ERROR_VARIABLE errors
                  OUTPUT_QUIET)
  if(result EQUAL 0)
    message(STATUS "Refreshed: ${folder}")
  else()
    message(WARNING "${tool} could not refresh ${folder} (${result}): ${errors}")
  endif()
endfunction()

lumora_refresh(update-mime-database "${CMAKE_INSTALL_PREFIX}/share/mime")
lumora_refresh(update-desktop-database "${CMAKE_INSTALL_PREFIX}/share/applications")
