# Where `cmake --install` puts the program, in the GNU install directories below the
# prefix: the executables in bin/, the language files and the links to the video tools in
# folders of the program's own. The program finds those folders from its executable's
# folder, so an installed prefix can move as a whole.
include(GNUInstallDirs)
# The program's name on the desktop: desktop entry, icon, metainfo and MIME files.
set(VISTAREL_APP_ID com.tarvik.Vistarel)
set(VISTAREL_WEBSITE "https://vistarel.example.org" CACHE STRING
    "Home page of the program; the metainfo names the screenshots of its docs/ folder")
set(VISTAREL_INSTALL_TOOLDIR ${CMAKE_INSTALL_LIBDIR}/vistarel)
set(VISTAREL_INSTALL_LANGDIR ${CMAKE_INSTALL_DATADIR}/vistarel)

# The tools the installed links point at; by default the ones the build found.
set(VISTAREL_INSTALL_FFMPEG ${VISTAREL_FFMPEG} CACHE FILEPATH "ffmpeg of the installed program")
set(VISTAREL_INSTALL_FFPROBE ${VISTAREL_FFPROBE} CACHE FILEPATH "ffprobe of the installed program")

# vistarel_path_from_bindir(out dir): dir (below the prefix) relative to the executables.
function(vistarel_path_from_bindir out dir)
    cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} NORMALIZE
               OUTPUT_VARIABLE full)
    cmake_path(RELATIVE_PATH full BASE_DIRECTORY ${CMAKE_INSTALL_FULL_BINDIR}
               OUTPUT_VARIABLE relative)
    set(${out} ${relative} PARENT_SCOPE)
endfunction()
vistarel_path_from_bindir(VISTAREL_TOOLS_FROM_BIN ${VISTAREL_INSTALL_TOOLDIR})
vistarel_path_from_bindir(VISTAREL_LANGUAGES_FROM_BIN ${VISTAREL_INSTALL_LANGDIR})

set(installed_links ${CMAKE_BINARY_DIR}/installed-tool-links)
file(MAKE_DIRECTORY ${installed_links})
file(CREATE_LINK ${VISTAREL_INSTALL_FFMPEG} ${installed_links}/ffmpeg SYMBOLIC)
file(CREATE_LINK ${VISTAREL_INSTALL_FFPROBE} ${installed_links}/ffprobe SYMBOLIC)
install(PROGRAMS ${installed_links}/ffmpeg ${installed_links}/ffprobe
        DESTINATION ${VISTAREL_INSTALL_TOOLDIR})
install(FILES ${CMAKE_SOURCE_DIR}/lang/de.ini ${CMAKE_SOURCE_DIR}/lang/en.ini
        DESTINATION ${VISTAREL_INSTALL_LANGDIR})
