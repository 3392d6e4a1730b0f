# cmake -DBUILD=<build folder> -DWORK=<scratch folder> -DPICTURE=<a PNG> -P PackageCheck.cmake
# Builds the Debian package with cpack, checks that its dependencies were computed from the
# binaries (Qt, libpng, libjpeg, ISA-L), unpacks it into a scratch root and runs the program from
# there, offscreen, on a picture: it must load the module of the package, not the build's.

cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
    WORKING_DIRECTORY "${WORK}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

run(cpack --config "${BUILD}/CPackConfig.cmake" -G DEB -B "${WORK}/package")
file(GLOB debs "${WORK}/package/*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} packages: ${debs}")
endif()

run(dpkg-deb --field "${debs}" Package Depends)
foreach(wanted "Package: xanrasterpad" "libqt6widgets6" "libqt6svg6" "libpng16-16"
               "libjpeg62-turbo" "libisal2" "libstdc++6")
  string(FIND "${out}" "${wanted}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the package's fields lack ${wanted}:\n${out}")
  endif()
endforeach()
# The package's own libraries are not dependencies.
if(out MATCHES "xanplatform|xanqt")
  message(FATAL_ERROR "the package depends on its own libraries:\n${out}")
endif()

set(root "${WORK}/root")
run(dpkg-deb -x "${debs}" "${root}")
foreach(file usr/bin/rasterpad usr/lib/libXANRasterPad.so
             usr/share/applications/org.xanrasterpad.rasterpad.desktop
             usr/share/metainfo/org.xanrasterpad.rasterpad.metainfo.xml)
  if(NOT EXISTS "${root}/${file}")
    message(FATAL_ERROR "not in the package: ${file}")
  endif()
endforeach()

# LD_DEBUG names every library the program loads, the module it opens with dlopen included.
set(shot "${WORK}/shot.png")
run("${CMAKE_COMMAND}" -E env --unset=XAN_RESOURCE_DIR QT_QPA_PLATFORM=offscreen LD_DEBUG=files
    "${root}/usr/bin/rasterpad" --screenshot "${shot}" "${PICTURE}")
if(NOT out MATCHES "wrote a screenshot of the editor")
  message(FATAL_ERROR "the packaged program did not show the picture:\n${out}")
endif()
string(REGEX MATCH "file=[^ ]*libXANRasterPad.so \\[0\\];  dynamically loaded" loaded "${err}")
if(NOT loaded MATCHES "^file=${root}/usr/")
  message(FATAL_ERROR "the packaged program loaded another module: '${loaded}'")
endif()
file(SIZE "${shot}" size)
if(size LESS 1000)
  message(FATAL_ERROR "the screenshot is ${size} bytes")
endif()
message(STATUS "package built, unpacked and run")
