# cmake -DBUILD=<build folder> -DWORK=<scratch folder> -DDESKTOP_FILE_VALIDATE=<tool>
#       -DAPPSTREAMCLI=<tool> -P DesktopCheck.cmake
# Installs the build into a fresh prefix and checks what the desktop reads of it: the desktop
# entry (valid, opening one file, for PNG, BMP, JPEG and ICO pictures), the application icon
# in the icon theme (SVG and PNG sizes, each the size its folder names) and the AppStream
# metainfo (valid without the network, naming the entry, the icon and a screenshot).

cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
set(prefix "${WORK}/prefix")
set(id "org.xanrasterpad.rasterpad")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}\n${err}")
  endif()
  set(out "${out}${err}" PARENT_SCOPE)
endfunction()

run("${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}")

set(entry "${prefix}/share/applications/${id}.desktop")
run("${DESKTOP_FILE_VALIDATE}" "${entry}")
if(NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate has remarks on ${entry}:\n${out}")
endif()
file(STRINGS "${entry}" lines)
foreach(wanted
    "Exec=rasterpad %f" "Icon=${id}" "Type=Application" "Terminal=false"
    "MimeType=image/png;image/bmp;image/jpeg;image/vnd.microsoft.icon;")
  if(NOT wanted IN_LIST lines)
    message(FATAL_ERROR "the desktop entry lacks '${wanted}'")
  endif()
endforeach()

if(NOT EXISTS "${prefix}/share/icons/hicolor/scalable/apps/${id}.svg")
  message(FATAL_ERROR "the scalable icon is not installed")
endif()
foreach(size 16 24 32 48 64 128 256)
  set(png "${prefix}/share/icons/hicolor/${size}x${size}/apps/${id}.png")
  if(NOT EXISTS "${png}")
    message(FATAL_ERROR "not installed: ${png}")
  endif()
  # The PNG header's width and height (bytes 16 to 23, big-endian).
  file(READ "${png}" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 32 16 dimensions)
  math(EXPR side_hex "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(REPLACE "0x" "" side_hex "${side_hex}")
  string(LENGTH "${side_hex}" length)
  math(EXPR pad "8 - ${length}")
  string(REPEAT "0" ${pad} zeros)
  if(NOT dimensions STREQUAL "${zeros}${side_hex}${zeros}${side_hex}")
    message(FATAL_ERROR "${png} is not ${size} x ${size} (header ${dimensions})")
  endif()
endforeach()

set(metainfo "${prefix}/share/metainfo/${id}.metainfo.xml")
run("${APPSTREAMCLI}" validate --no-net --strict "${metainfo}")
file(READ "${metainfo}" xml)
foreach(wanted
    "<launchable type=\"desktop-id\">${id}.desktop</launchable>"
    "<icon type=\"stock\">${id}</icon>"
    "<screenshot type=\"default\">"
    "<binary>rasterpad</binary>"
    "<mediatype>image/vnd.microsoft.icon</mediatype>")
  string(FIND "${xml}" "${wanted}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the metainfo lacks ${wanted}")
  endif()
endforeach()

run("${prefix}/bin/rasterpad" --version)
if(NOT out MATCHES "^rasterpad [0-9]+\\.[0-9]+\\.[0-9]+\n$")
  message(FATAL_ERROR "rasterpad --version printed '${out}'")
endif()
message(STATUS "desktop entry, icons and metainfo installed and valid")
