# The Debian package, made by CPack from the installed files of this build tree:
#   cd build && cpack -G DEB     →  build/vistarel_<version>_<arch>.deb
# The package installs under /usr; its Depends are computed from the executables' shared
# libraries, plus the programs and data the executables use without linking them.
set(VISTAREL_PACKAGE_PREFIX /usr)
set(VISTAREL_PACKAGE_DATADIR ${VISTAREL_PACKAGE_PREFIX}/${CMAKE_INSTALL_DATADIR})

set(package_files ${CMAKE_BINARY_DIR}/package)
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/copyright ${package_files}/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/postinst.in ${package_files}/postinst @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/postrm.in ${package_files}/postrm @ONLY)
install(FILES ${package_files}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vistarel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vistarel)
set(CPACK_PACKAGE_VENDOR "Tarvik Software")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turns photos and video clips into one slideshow video")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A three-step wizard picks the media, sets each slide's duration, transition, fitting, "
    "subtitle and clip sound, and then the resolution, background music and output file. "
    "The result is an H.264/AAC video made with the ffmpeg and ffprobe programs. "
    "vistarel-cli renders projects without the window.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${VISTAREL_PACKAGE_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(VISTAREL_PACKAGE_MAINTAINER "Tarvik Software <vistarel@example.org>" CACHE STRING
    "Maintainer of the Debian package: name <address>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VISTAREL_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VISTAREL_WEBSITE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# ffmpeg and ffprobe are run, not linked; fonts-wine has the subtitles' Tahoma; the
# platform plugins let the window open at all; the image plugins read more picture
# formats; the translations put Qt's own dialogs into the program's language; opencv-data
# has the face cascades of the automatic motion.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "ffmpeg, fonts-wine, qt6-qpa-plugins, qt6-image-formats-plugins, qt6-translations-l10n, opencv-data")
# Opening the finished video and the desktop databases the package scripts refresh.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, shared-mime-info, desktop-file-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${package_files}/postinst ${package_files}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
