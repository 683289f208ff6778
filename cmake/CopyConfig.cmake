# Lays out the configuration folder beside a built program: the project
# template always follows the sources, while the files a user edits
# (settings, edge bands, labels, DXF, drive map) are copied only when they
# are missing. The program keeps the user's own in the user's configuration
# folder; an older version kept them here, and the first start of this one
# takes them over from here, so a build never replaces them first.
#   cmake -DSOURCE=<resources/Config> -DDEST=<build/Config> -P CopyConfig.cmake
file(MAKE_DIRECTORY "${DEST}")
file(GLOB shipped RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(name ${shipped})
  if(name STREQUAL "template.lmj" OR NOT EXISTS "${DEST}/${name}")
    file(COPY "${SOURCE}/${name}" DESTINATION "${DEST}")
  endif()
endforeach()
