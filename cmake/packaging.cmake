# The packages, made by CPack from the build (`cmake --build <folder> --target package`):
#   on Linux   robust_<version>_<arch>.deb: the programs in /usr/bin, their manual pages, the
#              examples and the licence as /usr/share/doc/robust/copyright;
#   on Windows robust-<version>-win64.zip: robust8.exe, robust6.exe, the examples, README.txt
#              and LICENSE.txt, in a folder robust-<version>-win64, texts with CR LF.
set(CPACK_PACKAGE_NAME robust)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the robust8 / robust6 project authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Taguchi robust-design analysis on the L18 orthogonal array (robust8, robust6)")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  # Texts for Notepad: CR LF line ends, ".txt" names.
  foreach(text README:packaging/README-windows.txt LICENSE:LICENSE)
    string(REPLACE ":" ";" pair ${text})
    list(GET pair 0 name)
    list(GET pair 1 source)
    file(READ ${CMAKE_SOURCE_DIR}/${source} content)
    string(REPLACE "\r\n" "\n" content "${content}")
    string(REPLACE "\n" "\r\n" content "${content}")
    string(REPLACE "@VERSION@" "${PROJECT_VERSION}" content "${content}")
    file(WRITE ${CMAKE_BINARY_DIR}/package/${name}.txt "${content}")
    install(FILES ${CMAKE_BINARY_DIR}/package/${name}.txt DESTINATION .)
  endforeach()
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION examples)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME robust-${PROJECT_VERSION}-win64)
else()
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
          RENAME copyright)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # robust_<version>_<arch>.deb
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "the robust8 / robust6 project authors")
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The summary above is the first line of the description.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "robust8 (up to eight factors) and robust6 (six factors) read a parameter file and a\n"
      "measured-data file and write the nine fixed-width report files of the analysis, with\n"
      "S/N ratios, factor-level averages, ANOVA, pooling and optimum levels, and optionally\n"
      "a results file in JSON and a report page in HTML.")
  string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
  # The programs are linked statically (ROBUST_LINK); a dynamic build depends on the C and
  # C++ libraries, which dpkg-shlibdeps finds.
  if(NOT ROBUST_LINK_USED STREQUAL "static")
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()
endif()
include(CPack)
