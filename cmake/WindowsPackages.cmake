# The two ways a Windows player gets テク・ラン, both made from tekuran.exe by
# one target:
#
#   cmake --build build-win --target windows-packages
#
# packages/tekuran-<version>-setup.exe, an NSIS installer (Program Files, a
# Start-menu entry, an uninstaller in the list of installed programs), and
# packages/tekuran-<version>-windows.zip, the program and a short readme to
# run from any folder. Included by cmake/Packaging.cmake in Windows builds.

set(TEKURAN_PACKAGE_DIR ${PROJECT_BINARY_DIR}/packages)
set(TEKURAN_INSTALLER_PATH ${TEKURAN_PACKAGE_DIR}/tekuran-${TEKURAN_VERSION}-setup.exe)
set(TEKURAN_ZIP_PATH ${TEKURAN_PACKAGE_DIR}/tekuran-${TEKURAN_VERSION}-windows.zip)

# Debian's nsis package, or NSIS installed on Windows.
set(_tekuran_programs_x86 "ProgramFiles(x86)")
find_program(TEKURAN_MAKENSIS makensis PATHS "$ENV{${_tekuran_programs_x86}}/NSIS" "$ENV{ProgramFiles}/NSIS")

# The program as shipped: without the debugging information a RelWithDebInfo
# build carries, which a player's machine has no use for. MSVC keeps it apart
# in a .pdb already.
set(TEKURAN_PACKAGED_EXE ${PROJECT_BINARY_DIR}/packaging/tekuran.exe)
if(CMAKE_STRIP AND NOT MSVC)
    set(_tekuran_ship_command ${CMAKE_STRIP} --strip-all -o ${TEKURAN_PACKAGED_EXE} $<TARGET_FILE:tekuran>)
else()
    set(_tekuran_ship_command ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tekuran> ${TEKURAN_PACKAGED_EXE})
endif()
add_custom_command(
    OUTPUT ${TEKURAN_PACKAGED_EXE}
    COMMAND ${_tekuran_ship_command}
    DEPENDS tekuran
    VERBATIM)

set(_tekuran_nsi ${PROJECT_BINARY_DIR}/packaging/tekuran.nsi)
configure_file(${_tekuran_packaging_dir}/tekuran.nsi.in ${_tekuran_nsi} @ONLY)
# Windows' Notepad before Windows 10 shows a text file right only with CRLF
# line ends; the byte-order mark in the template tells it the text is UTF-8.
set(_tekuran_readme ${PROJECT_BINARY_DIR}/packaging/README.txt)
configure_file(${_tekuran_packaging_dir}/README-windows.txt.in ${_tekuran_readme} @ONLY NEWLINE_STYLE CRLF)

if(TEKURAN_MAKENSIS)
    add_custom_command(
        OUTPUT ${TEKURAN_INSTALLER_PATH}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${TEKURAN_PACKAGE_DIR}
        COMMAND ${TEKURAN_MAKENSIS} -V2 -WX -DTEKURAN_EXE_PATH=${TEKURAN_PACKAGED_EXE} ${_tekuran_nsi}
        DEPENDS ${TEKURAN_PACKAGED_EXE} ${_tekuran_nsi} ${TEKURAN_ICO_PATH}
        COMMENT "Building the Windows installer"
        VERBATIM)
else()
    add_custom_command(
        OUTPUT ${TEKURAN_INSTALLER_PATH}
        COMMAND ${CMAKE_COMMAND} -E echo "makensis not found: install NSIS (Debian: apt install nsis)"
        COMMAND ${CMAKE_COMMAND} -E false
        VERBATIM)
endif()

# The zip holds one folder, so that unpacking it spills nothing beside it.
set(_tekuran_zip_folder tekuran-${TEKURAN_VERSION})
set(_tekuran_zip_stage ${PROJECT_BINARY_DIR}/packaging)
add_custom_command(
    OUTPUT ${TEKURAN_ZIP_PATH}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${_tekuran_zip_folder} ${TEKURAN_ZIP_PATH}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_tekuran_zip_folder} ${TEKURAN_PACKAGE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${TEKURAN_PACKAGED_EXE} ${_tekuran_readme} ${_tekuran_zip_folder}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${TEKURAN_ZIP_PATH} --format=zip ${_tekuran_zip_folder}
    # The stage is made by configure_file above, before any build.
    WORKING_DIRECTORY ${_tekuran_zip_stage}
    DEPENDS ${TEKURAN_PACKAGED_EXE} ${_tekuran_readme}
    COMMENT "Packing the portable zip"
    VERBATIM)

add_custom_target(windows-packages DEPENDS ${TEKURAN_INSTALLER_PATH} ${TEKURAN_ZIP_PATH})
