# What an installed hueLOUPE brings beside the program and its help page: the desktop entry,
# the AppStream file, the icons, the manual page and the copyright notice; and the Debian
# package CPack makes of them (scripts/package.sh, the package preset).

# The application id; ui/application_info.h holds the same for the program.
set(HUELOUPE_APP_ID io.github.hueloupe.HueLoupe)
set(HUELOUPE_RESOURCES ${PROJECT_SOURCE_DIR}/resources)
set(HUELOUPE_METAINFO ${HUELOUPE_RESOURCES}/${HUELOUPE_APP_ID}.metainfo.xml)
set(HUELOUPE_MAINTAINER "The hueLOUPE developers <hueloupe@users.noreply.github.com>")

# The newest release the AppStream file describes must be this version: its date is the
# release date of the manual page and the Debian changelog, its first paragraph the
# changelog's entry.
file(READ ${HUELOUPE_METAINFO} metainfo)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${HUELOUPE_METAINFO})
if(NOT metainfo MATCHES "<release version=\"([^\"]+)\" date=\"([0-9]+-[0-9]+-[0-9]+)\">[ \n]*<description>[ \n]*<p>([^<]+)</p>")
  message(FATAL_ERROR "${HUELOUPE_METAINFO}: no <release version=... date=...> with a description")
endif()
set(HUELOUPE_RELEASE_VERSION ${CMAKE_MATCH_1})
set(HUELOUPE_RELEASE_DATE ${CMAKE_MATCH_2})
string(STRIP "${CMAKE_MATCH_3}" HUELOUPE_RELEASE_NOTE)
if(NOT HUELOUPE_RELEASE_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "The newest release in ${HUELOUPE_METAINFO} is ${HUELOUPE_RELEASE_VERSION}, "
                      "the project is ${PROJECT_VERSION}: describe the release there first")
endif()

install(FILES ${HUELOUPE_RESOURCES}/${HUELOUPE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${HUELOUPE_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 128 256)
  install(FILES ${HUELOUPE_RESOURCES}/icons/${size}x${size}/${HUELOUPE_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${HUELOUPE_RESOURCES}/icons/${HUELOUPE_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${HUELOUPE_RESOURCES}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The manual page and the changelog are installed compressed, without a time stamp in the
# gzip header, as Debian's policy asks.
configure_file(${HUELOUPE_RESOURCES}/hueloupe.1.in ${CMAKE_BINARY_DIR}/hueloupe.1 @ONLY)
execute_process(COMMAND date -u -R -d "${HUELOUPE_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE HUELOUPE_RELEASE_TIME OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${CMAKE_BINARY_DIR}/changelog.new
     "${PROJECT_NAME} (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
     "  * ${HUELOUPE_RELEASE_NOTE}\n\n"
     " -- ${HUELOUPE_MAINTAINER}  ${HUELOUPE_RELEASE_TIME}\n")
file(COPY_FILE ${CMAKE_BINARY_DIR}/changelog.new ${CMAKE_BINARY_DIR}/changelog ONLY_IF_DIFFERENT)
set(compressed)
foreach(file hueloupe.1 changelog)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${file}.gz
    COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" sh ${CMAKE_BINARY_DIR}/${file}
            ${CMAKE_BINARY_DIR}/${file}.gz
    DEPENDS ${CMAKE_BINARY_DIR}/${file}
    VERBATIM)
  list(APPEND compressed ${CMAKE_BINARY_DIR}/${file}.gz)
endforeach()
add_custom_target(hueloupe_compressed_docs ALL DEPENDS ${compressed})
install(FILES ${CMAKE_BINARY_DIR}/hueloupe.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# CPack's DEB generator rather than a debian/ directory: the version comes from project()
# with nothing to keep in step, the package is made from the install rules above in the
# build tree (dpkg-buildpackage writes into the source tree and its parent folder), and it
# needs no build dependencies beyond dpkg-dev.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The hueLOUPE developers")
set(CPACK_PACKAGE_CONTACT "${HUELOUPE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen colour loupe, vectorscope and waveform monitor")
# The extended description as dpkg shows it: CPack keeps the line breaks, lines stay short.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "hueLOUPE is a small, always-on-top tool that reads the colours shown anywhere\n"
  "on the screen the way a video engineer reads a vectorscope and a waveform\n"
  "monitor: readouts in Rec. 709 Y'CbCr / YCH, CIE L*C*h and CIE L*S*h,\n"
  "multi-patch comparison with means and deviations, a vectorscope window, a\n"
  "line-mode waveform plot with cursors, noise statistics and a fitted contrast\n"
  "curve, a magnifier, an averaging set and a measurement log.\n"
  "\n"
  "It measures the X11 screen, and in a Wayland session the screen shared through\n"
  "the desktop's ScreenCast portal.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/hueloupe/hueloupe)
# The libraries from the binary (dpkg-shlibdeps), and what the program loads or starts: the
# fonts its pictures are drawn with, xdg-open for the help page. The ScreenCast portal and
# PipeWire are needed in Wayland sessions only.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pipewire, xdg-desktop-portal")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
