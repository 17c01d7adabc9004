# SPDX-License-Identifier: MIT
# cmake -DBUILD_DIR=<build> -P CheckInstall.cmake: installs the build into a fresh staging folder
# with DESTDIR, checks that every file of the installation is there, that bin/ holds the two
# programs and none of the build's tools, and that desktop-file-validate accepts the desktop entry,
# then removes the folder.
string(RANDOM LENGTH 8 suffix)
set(stage "${BUILD_DIR}/install-check-${suffix}")
set(prefix "/usr/local")
set(ENV{DESTDIR} "${stage}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${installed})")
endif()

set(root "${stage}${prefix}")
set(missing "")
foreach(file
    bin/zenthra
    bin/zenthra-report
    share/applications/org.example.zenthra.desktop
    share/metainfo/org.example.zenthra.metainfo.xml
    share/icons/hicolor/scalable/apps/zenthra.svg
    share/icons/hicolor/256x256/apps/zenthra.png
    share/man/man1/zenthra.1.gz
    share/man/man1/zenthra-report.1.gz
    share/doc/zenthra/copyright
    share/doc/zenthra/changelog.gz)
  if(NOT EXISTS "${root}/${file}")
    list(APPEND missing "${file}")
  endif()
endforeach()
foreach(program bin/zenthra bin/zenthra-report)
  if(EXISTS "${root}/${program}" AND IS_DIRECTORY "${root}/${program}")
    list(APPEND missing "${program} (a folder)")
  endif()
endforeach()

# The screenshot maker, the benchmarks' programs and the tests stay in the build tree.
file(GLOB programs RELATIVE "${root}/bin" "${root}/bin/*")
list(REMOVE_ITEM programs zenthra zenthra-report)

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
set(desktop "${root}/share/applications/org.example.zenthra.desktop")
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} "${desktop}"
                RESULT_VARIABLE valid OUTPUT_VARIABLE said ERROR_VARIABLE said)
file(REMOVE_RECURSE "${stage}")
if(missing)
  message(FATAL_ERROR "not installed: ${missing}")
endif()
if(programs)
  message(FATAL_ERROR "installed beside zenthra and zenthra-report in bin/: ${programs}")
endif()
if(NOT valid EQUAL 0 OR said MATCHES "error")
  message(FATAL_ERROR "desktop-file-validate rejects the desktop entry: ${said}")
endif()
message(STATUS "staged installation complete, desktop entry valid")
