# The libraries that come neither with a CMake package nor with one of CMake's own modules, each as an imported target:
# zint::zint, xlsxwriter::xlsxwriter and crypt::crypt. One that is missing stops the configuration, naming the Debian
# package that has it (scripts/packages installs them all).
find_package(PkgConfig REQUIRED)

function(missing_library name debian_package)
    message(FATAL_ERROR "${name} was not found: install ${debian_package}, which scripts/packages installs")
endfunction()

# zint has no pkg-config file.
find_path(ZINT_INCLUDE_DIR zint.h)
find_library(ZINT_LIBRARY zint)
if(NOT ZINT_INCLUDE_DIR OR NOT ZINT_LIBRARY)
    missing_library(zint libzint-dev)
endif()
add_library(zint::zint UNKNOWN IMPORTED)
set_target_properties(zint::zint PROPERTIES IMPORTED_LOCATION ${ZINT_LIBRARY} INTERFACE_INCLUDE_DIRECTORIES
                                                                              ${ZINT_INCLUDE_DIR})

foreach(library xlsxwriter:xlsxwriter:libxlsxwriter-dev crypt:libxcrypt:libcrypt-dev)
    string(REPLACE ":" ";" library ${library})
    list(GET library 0 name)
    list(GET library 1 module)
    list(GET library 2 debian_package)
    pkg_check_modules(${name} QUIET IMPORTED_TARGET GLOBAL ${module})
    if(NOT ${name}_FOUND)
        missing_library(${name} ${debian_package})
    endif()
    add_library(${name}::${name} ALIAS PkgConfig::${name})
endforeach()
