# cmake -DBUILD=<build folder> -DWORK=<scratch folder> -DCONSUMER=<consumer project>
#       [-DFLAGS=<compile flags>] [-DLINK_FLAGS=<link flags>] -P InstallCheck.cmake
# Installs the build into a fresh prefix, builds a host project against it with
# find_package(XANRasterPad), runs it, and runs the installed program.

file(REMOVE_RECURSE "${WORK}")
set(prefix "${WORK}/prefix")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run("${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}")
foreach(file bin/rasterpad lib/libXANRasterPad.so lib/libxanplatform.so
             include/XANRasterPad/platform/toolkit/XANDialog.h
             include/XANRasterPad/editor/XANRasterPad.h
             share/XANRasterPad/resources/icons/I_Compass.svg
             share/XANRasterPad/resources/sample/sample.png
             lib/cmake/XANRasterPad/XANRasterPadConfig.cmake)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

run("${CMAKE_COMMAND}" -S "${CONSUMER}" -B "${WORK}/consumer" "-DCMAKE_PREFIX_PATH=${prefix}"
    "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}")
run("${CMAKE_COMMAND}" --build "${WORK}/consumer")
run("${WORK}/consumer/consumer")
if(NOT out STREQUAL "1 8x6\n")
  message(FATAL_ERROR "the host built against the package printed '${out}'")
endif()

run("${prefix}/bin/rasterpad" --help)
if(NOT out MATCHES "^Usage: rasterpad")
  message(FATAL_ERROR "the installed program does not run: ${out}")
endif()
message(STATUS "installed, found with find_package(XANRasterPad), and run")
