# The programs the build runs on the build machine (tools/), for a build whose
# own programs run elsewhere: a cross build configures this project once more,
# with the build machine's compiler and TEKURAN_HOST_TOOLS_ONLY, builds the
# tools there, and names each by the target name a native build gives it.
# Native builds build the tools directly and do not include this file.

include(ExternalProject)

set(_tekuran_host_dir ${PROJECT_BINARY_DIR}/host-tools)
set(_tekuran_host_ico_export ${_tekuran_host_dir}/tools/tekuran-ico-export${CMAKE_HOST_EXECUTABLE_SUFFIX})
set(_tekuran_host_icon_export ${_tekuran_host_dir}/tools/tekuran-icon-export${CMAKE_HOST_EXECUTABLE_SUFFIX})
set(_tekuran_host_render_screens ${_tekuran_host_dir}/tools/render-screens${CMAKE_HOST_EXECUTABLE_SUFFIX})
set(_tekuran_host_byproducts ${_tekuran_host_ico_export})
# A web build's page also wants PNG icons, which the Qt icon drawer writes,
# and its tests the Qt shell's render of each screen: a Windows build has no
# use for them and need not build Qt code twice.
if(EMSCRIPTEN)
    set(_tekuran_host_png_icons ON)
    list(APPEND _tekuran_host_byproducts ${_tekuran_host_icon_export} ${_tekuran_host_render_screens})
else()
    set(_tekuran_host_png_icons OFF)
endif()

ExternalProject_Add(tekuran_host_tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${_tekuran_host_dir}
    # An empty toolchain file also keeps one named in the environment away.
    CMAKE_ARGS -DTEKURAN_HOST_TOOLS_ONLY=ON -DTEKURAN_HOST_PNG_ICONS=${_tekuran_host_png_icons}
        -DTEKURAN_HOST_RENDER_SCREENS=${_tekuran_host_png_icons}
        -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=
    INSTALL_COMMAND ""
    # The sub-build knows its own dependencies; ask it every time, so that an
    # edited icon grid is drawn again.
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${_tekuran_host_byproducts})

add_executable(tekuran-ico-export IMPORTED)
set_target_properties(tekuran-ico-export PROPERTIES IMPORTED_LOCATION ${_tekuran_host_ico_export})
add_dependencies(tekuran-ico-export tekuran_host_tools)

if(_tekuran_host_png_icons)
    add_executable(tekuran-icon-export IMPORTED)
    set_target_properties(tekuran-icon-export PROPERTIES IMPORTED_LOCATION ${_tekuran_host_icon_export})
    add_dependencies(tekuran-icon-export tekuran_host_tools)
    add_executable(render-screens IMPORTED)
    set_target_properties(render-screens PROPERTIES IMPORTED_LOCATION ${_tekuran_host_render_screens})
    add_dependencies(render-screens tekuran_host_tools)
endif()
