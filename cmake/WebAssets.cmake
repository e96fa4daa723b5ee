# What the web page serves beside the page and the program: the fonts with
# their licence, the icons, the web app manifest and the service worker.
#
#   tekuran_web_assets(TARGET <name> OUTPUT_DIR <dir> PAGE_FILES <file>...
#                      [DEPENDS <target>...])
#
# makes target <name> (built by default), which writes into <dir>:
#
#   fonts/tekuran-gothic.woff2, fonts/tekuran-pgothic.woff2
#       subsets of Debian's IPAGothic and IPAPGothic holding every character
#       the program can show (tools/web/shown_texts.py reads them from the
#       layouts, the game, the screens and the page's .html files at build
#       time), under names of their own, as the IPA Font License requires of
#       a changed font; families "TekuRan Gothic" (digits and Latin letters)
#       and "TekuRan PGothic" (everything else, and buttons)
#   fonts/IPA_Font_License_Agreement_v1.0.txt, fonts/README.txt
#       the licence, and how to put the original fonts back
#   icons/icon-16.png, icon-32.png, icon-192.png, icon-512.png
#       the program icon, drawn from its grids by tekuran-icon-export
#   manifest.webmanifest, sw.js
#       the web app manifest and a cache-first service worker that keeps
#       every file above and PAGE_FILES, under a cache name made from their
#       contents
#
# PAGE_FILES are the page's own files relative to <dir> (the page, the
# program's .js and .wasm), made by the targets named in DEPENDS. Needs
# tekuran-icon-export (a host tool in a cross build: cmake/HostTools.cmake),
# and Debian's fonts-ipafont-gothic, python3-fonttools and python3-brotli.
# With testing on, registers the test <name>_test.

set(_tekuran_web_source_dir ${CMAKE_CURRENT_LIST_DIR}/..)
cmake_path(NORMAL_PATH _tekuran_web_source_dir)

# Debian's Python modules are seen by Debian's own interpreter only.
set(TEKURAN_WEB_PYTHON /usr/bin/python3 CACHE FILEPATH "Python 3 with Debian's fontTools and brotli modules")
set(TEKURAN_IPA_FONT_DIR /usr/share/fonts/opentype/ipafont-gothic CACHE PATH "Where ipag.ttf and ipagp.ttf are")
set(TEKURAN_IPA_FONT_COPYRIGHT /usr/share/doc/fonts-ipafont-gothic/copyright CACHE FILEPATH
    "Debian's copyright file of the IPA fonts, which holds their licence")

function(tekuran_web_assets)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;OUTPUT_DIR" "PAGE_FILES;DEPENDS")
    if(NOT arg_TARGET OR NOT arg_OUTPUT_DIR)
        message(FATAL_ERROR "tekuran_web_assets: TARGET and OUTPUT_DIR are required")
    endif()
    set(src ${_tekuran_web_source_dir})
    set(out ${arg_OUTPUT_DIR})
    set(python ${TEKURAN_WEB_PYTHON})

    execute_process(COMMAND ${python} -c "import fontTools.subset, brotli"
        RESULT_VARIABLE missing OUTPUT_QUIET ERROR_QUIET)
    if(missing)
        message(FATAL_ERROR "The web page's fonts need ${python} with fontTools and brotli "
            "(Debian: apt-get install python3-fonttools python3-brotli)")
    endif()
    foreach(file ${TEKURAN_IPA_FONT_DIR}/ipag.ttf ${TEKURAN_IPA_FONT_DIR}/ipagp.ttf ${TEKURAN_IPA_FONT_COPYRIGHT})
        if(NOT EXISTS ${file})
            message(FATAL_ERROR "The web page's fonts are made from ${file} (Debian: apt-get install fonts-ipafont-gothic)")
        endif()
    endforeach()

    # ---- Fonts: every text the sources hold, so a new file means new texts.
    file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS
        ${src}/src/layouts/*.cpp ${src}/src/layouts/*.h
        ${src}/src/game/*.cpp ${src}/src/game/*.h
        ${src}/src/screens/*.cpp ${src}/src/screens/*.h)
    set(html_files)
    foreach(file IN LISTS arg_PAGE_FILES)
        if(file MATCHES "\\.html$")
            list(APPEND html_files ${out}/${file})
        endif()
    endforeach()
    set(font_files fonts/tekuran-gothic.woff2 fonts/tekuran-pgothic.woff2
                   fonts/IPA_Font_License_Agreement_v1.0.txt fonts/README.txt)
    list(TRANSFORM font_files PREPEND ${out}/ OUTPUT_VARIABLE font_outputs)
    add_custom_command(
        OUTPUT ${font_outputs}
        COMMAND ${python} ${src}/tools/web/web_fonts.py ${out}/fonts ${src}
            ${TEKURAN_IPA_FONT_DIR} ${TEKURAN_IPA_FONT_COPYRIGHT} ${html_files}
        DEPENDS ${src}/tools/web/web_fonts.py ${src}/tools/web/shown_texts.py ${text_sources} ${html_files}
            ${TEKURAN_IPA_FONT_DIR}/ipag.ttf ${TEKURAN_IPA_FONT_DIR}/ipagp.ttf ${TEKURAN_IPA_FONT_COPYRIGHT}
        COMMENT "Subsetting the web page's fonts"
        VERBATIM)

    # ---- Icons: the tab's, and the installed app's.
    set(icon_files)
    set(icon_commands)
    foreach(size 16 32 192 512)
        list(APPEND icon_files icons/icon-${size}.png)
        list(APPEND icon_commands COMMAND tekuran-icon-export --png ${out}/icons/icon-${size}.png ${size})
    endforeach()
    list(TRANSFORM icon_files PREPEND ${out}/ OUTPUT_VARIABLE icon_outputs)
    add_custom_command(
        OUTPUT ${icon_outputs}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out}/icons
        ${icon_commands}
        DEPENDS tekuran-icon-export
        COMMENT "Drawing the web page's icons"
        VERBATIM)

    # ---- The manifest and the service worker, last: they name every file.
    set(served ${arg_PAGE_FILES} ${font_files} ${icon_files})
    list(TRANSFORM arg_PAGE_FILES PREPEND ${out}/ OUTPUT_VARIABLE page_paths)
    add_custom_command(
        OUTPUT ${out}/manifest.webmanifest ${out}/sw.js
        COMMAND ${python} ${src}/tools/web/offline_files.py ${out} ${src} ${served}
        DEPENDS ${src}/tools/web/offline_files.py ${src}/packaging/web/sw.js.in ${src}/src/layouts/Form1.cpp
            ${page_paths} ${font_outputs} ${icon_outputs}
        COMMENT "Writing the web app manifest and the service worker"
        VERBATIM)

    add_custom_target(${arg_TARGET} ALL DEPENDS ${out}/manifest.webmanifest ${out}/sw.js)
    if(arg_DEPENDS)
        add_dependencies(${arg_TARGET} ${arg_DEPENDS})
    endif()

    if(BUILD_TESTING)
        add_test(NAME ${arg_TARGET}_test
            COMMAND ${python} ${src}/tests/web/web_assets_test.py ${out} ${src} ${TEKURAN_IPA_FONT_DIR} ${html_files})
    endif()
endfunction()
