# The packages, made by CPack from the build (`cmake --build <folder> --target package`):
#   on Linux   robust_<version>_<arch>.deb, by Debian's rules: the programs in /usr/bin, their
#              manual pages (gzip -9n), the examples, the README and the changelog (gzip -9n),
#              the licence as a machine-readable /usr/share/doc/robust/copyright, and lintian's
#              overrides, each with its reason (below);
#   on Windows robust-<version>-win64.zip: one folder robust-<version>-win64 holding
#              robust8.exe and robust6.exe with the example files beside them (so that a
#              double-click and Enter runs the example there; every file of examples/, the
#              confirmation file KADO8.CNF included), the manuals as HTML
#              (man/CMakeLists.txt), README.txt and LICENSE.txt with CR LF.
set(CPACK_PACKAGE_NAME robust)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${ROBUST_AUTHORS}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Taguchi robust-design analysis on the L18 orthogonal array (robust8, robust6)")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

# robust_install_gzipped(file destination): installs `file` as file.gz, compressed when
# installing with gzip -9n (no name, no time stamp: the same bytes every time). `file` may be
# one that an earlier install(CODE) makes.
find_program(ROBUST_GZIP gzip)
function(robust_install_gzipped file destination)
  if(NOT ROBUST_GZIP)
    message(FATAL_ERROR "gzip is needed to install ${file}")
  endif()
  get_filename_component(name ${file} NAME)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/gzipped/${name}.gz)
  install(CODE "
    file(MAKE_DIRECTORY \"${CMAKE_CURRENT_BINARY_DIR}/gzipped\")
    execute_process(COMMAND \"${ROBUST_GZIP}\" -9n -c \"${file}\"
                    OUTPUT_FILE \"${compressed}\" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR \"gzip -9n ${file}: \${status}\")
    endif()")
  install(FILES ${compressed} DESTINATION ${destination})
endfunction()

if(WIN32)
  # Texts for Notepad: CR LF line ends, ".txt" names.
  foreach(text README:packaging/README-windows.txt LICENSE:LICENSE)
    string(REPLACE ":" ";" pair ${text})
    list(GET pair 0 name)
    list(GET pair 1 source)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${source})
    file(READ ${CMAKE_SOURCE_DIR}/${source} content)
    string(REPLACE "\r\n" "\n" content "${content}")
    string(REPLACE "\n" "\r\n" content "${content}")
    string(REPLACE "@VERSION@" "${PROJECT_VERSION}" content "${content}")
    file(WRITE ${CMAKE_BINARY_DIR}/package/${name}.txt "${content}")
    install(FILES ${CMAKE_BINARY_DIR}/package/${name}.txt DESTINATION .)
  endforeach()
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME robust-${PROJECT_VERSION}-win64)
else()
  # The copyright file in Debian's machine-readable format, from LICENSE: its copyright line,
  # and the licence text as the paragraph's body (a blank line written " .").
  file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
  string(REGEX REPLACE "^MIT License\n\nCopyright [^\n]*\n\n" "" licence "${licence}")
  string(REGEX REPLACE "\n+$" "" licence "${licence}")
  string(REPLACE "\n\n" "\n.\n" licence "${licence}")
  string(REPLACE "\n" "\n " licence "${licence}")
  file(WRITE ${CMAKE_BINARY_DIR}/package/copyright
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
       "Upstream-Name: robust\n"
       "\n"
       "Files: *\n"
       "Copyright: ${ROBUST_COPYRIGHT}\n"
       "License: Expat\n"
       " ${licence}\n")
  install(FILES ${CMAKE_BINARY_DIR}/package/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
  robust_install_gzipped(${CMAKE_SOURCE_DIR}/README.md ${CMAKE_INSTALL_DOCDIR})
  robust_install_gzipped(${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_INSTALL_DOCDIR})

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # robust_<version>_<arch>.deb
  # Debian wants "Name <address>". The project names no mail address for its authors and none
  # is invented: whoever builds the package for a distribution gives theirs.
  set(ROBUST_DEB_MAINTAINER "the robust8 / robust6 project authors" CACHE STRING
      "The Maintainer of the .deb, \"Name <address>\"")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ROBUST_DEB_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The summary above is the first line of the description.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "robust8 (up to eight factors) and robust6 (six factors) read a parameter\n"
      "file and a measured-data file and write the nine fixed-width report files\n"
      "of the analysis, with S/N ratios, factor-level averages, ANOVA, pooling and\n"
      "optimum levels, and optionally a results file in JSON and a report page in\n"
      "HTML.")
  string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
  # The programs are linked statically (ROBUST_LINK); a dynamic build depends on the C and
  # C++ libraries, which dpkg-shlibdeps finds.
  if(NOT ROBUST_LINK_USED STREQUAL "static")
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()
  # lintian's overrides, each with its reason, for what the build chose on purpose.
  set(overrides "")
  if(ROBUST_LINK_USED STREQUAL "static" AND "-static-pie" IN_LIST ROBUST_PROGRAM_LINK_OPTIONS)
    string(APPEND overrides
           "# The programs are linked statically and position-independent (ROBUST_LINK=static,\n"
           "# static-pie, so that their addresses stay random): a start without loading the\n"
           "# shared libraries is a large part of a short session (bench/README.md). An\n"
           "# executable of that kind has no interpreter and no needed library, which lintian\n"
           "# takes for a shared library without its prerequisites.\n"
           "robust: shared-library-lacks-prerequisites [usr/bin/robust6]\n"
           "robust: shared-library-lacks-prerequisites [usr/bin/robust8]\n")
  endif()
  # The project names no mail address for its authors, and none is invented: the changelog is
  # signed with an empty one, and the Maintainer has none unless a distribution's package
  # names its maintainer (-DROBUST_DEB_MAINTAINER="Name <address>").
  string(APPEND overrides
         "# The project names no mail address for its authors, and none is invented: its\n"
         "# changelog is signed with an empty one (packaging/changelog).\n"
         "robust: bogus-mail-host-in-debian-changelog *\n")
  if(NOT ROBUST_DEB_MAINTAINER MATCHES "<[^>]+@[^>]+>$")
    string(APPEND overrides
           "# No mail address for the Maintainer either: a distribution's package names its\n"
           "# own maintainer (-DROBUST_DEB_MAINTAINER=\"Name <address>\").\n"
           "robust: malformed-contact Maintainer *\n")
  endif()
  if(overrides)
    file(WRITE ${CMAKE_BINARY_DIR}/package/lintian-overrides "${overrides}")
    # In the package only: an install into a prefix has no use for them.
    install(FILES ${CMAKE_BINARY_DIR}/package/lintian-overrides
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME robust
            COMPONENT deb_only EXCLUDE_FROM_ALL)
    set(CPACK_INSTALL_CMAKE_PROJECTS
        "${CMAKE_BINARY_DIR};robust;ALL;/;${CMAKE_BINARY_DIR};robust;deb_only;/")
  endif()
endif()
include(CPack)
