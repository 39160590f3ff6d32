# What `cmake --install` puts on a workstation, and the three Debian packages that `cpack -G DEB` makes of it, split as
# Debian splits a program with a library: `libzolta2`, named for the soname, has libzolta and its two libraries;
# `zolta` has the program, the desktop entry with its icon, the manual page and the README; `libzolta-dev` has the
# header, the CMake package for a host's find_package(zolta) and the libraries' links for the linker.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(libraries zolta zolta_suite zolta_runtime)
set_target_properties(zolta_suite PROPERTIES EXPORT_NAME suite)
set_target_properties(zolta_runtime PROPERTIES EXPORT_NAME runtime)
set(summary "caja registradora: ventas, pagos, cuadre y cierre de caja")
set(ZOLTA_MAINTAINER "ZOLTA <desarrollo@zolta.example>" CACHE STRING "The packages' maintainer, with an address")

# Found beside one another and from the program's folder, wherever the prefix is.
file(RELATIVE_PATH to_libraries ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
set_target_properties(${libraries} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
                                              INSTALL_RPATH "$ORIGIN")
set_target_properties(program PROPERTIES INSTALL_RPATH "$ORIGIN/${to_libraries}")

# The manual page is the program's usage text.
set(manual_page ${PROJECT_BINARY_DIR}/zolta.1.gz)
add_custom_command(OUTPUT ${manual_page}
                   COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:program> -DSUMMARY=${summary}
                           -DOUTPUT=${manual_page} -P ${PROJECT_SOURCE_DIR}/cmake/manual_page.cmake
                   DEPENDS program ${PROJECT_SOURCE_DIR}/cmake/manual_page.cmake VERBATIM)
set(changelog ${PROJECT_BINARY_DIR}/changelog)
configure_file(cmake/package/changelog ${changelog} @ONLY)
add_custom_command(OUTPUT ${changelog}.gz COMMAND gzip -9nc ${changelog} > ${changelog}.gz DEPENDS ${changelog})
add_custom_target(package_files ALL DEPENDS ${manual_page} ${changelog}.gz)

install(TARGETS program COMPONENT program)
install(TARGETS ${libraries} EXPORT zoltaTargets LIBRARY COMPONENT library NAMELINK_COMPONENT development
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES src/host/zolta.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT program)
set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES src/host/icons/zolta.svg DESTINATION ${icons}/scalable/apps COMPONENT program)
foreach(size 48 256)
    install(FILES src/host/icons/zolta-${size}.png DESTINATION ${icons}/${size}x${size}/apps RENAME zolta.png
            COMPONENT program)
endforeach()
install(FILES ${manual_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
# The README with the documents and pictures that it links, where they lie beside it.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zolta COMPONENT program)
install(DIRECTORY docs DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zolta COMPONENT program)

install(FILES include/zolta/zolta.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zolta COMPONENT development)
set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/zolta)
install(EXPORT zoltaTargets NAMESPACE zolta:: DESTINATION ${package_folder} COMPONENT development)
write_basic_package_version_file(zoltaConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES cmake/zoltaConfig.cmake ${PROJECT_BINARY_DIR}/zoltaConfigVersion.cmake DESTINATION ${package_folder}
        COMPONENT development)

set(library_package libzolta${PROJECT_VERSION_MAJOR})
set(package_of_program zolta)
set(package_of_library ${library_package})
set(package_of_development libzolta-dev)
foreach(component program library development)
    install(FILES cmake/package/copyright ${changelog}.gz
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package_of_${component}} COMPONENT ${component})
endforeach()

# The library's package depends on the runtime packages of the libraries that its files link, which dpkg-shlibdeps
# finds, and on those that it reads at run time: the fonts that its windows and reports ask for, and Qt's Spanish
# buttons. Its libraries are found through the system's cache, which a trigger renews. The program's package depends on
# the library's of its own version. Up to 1.0.0 the program's package held the library, and zolta-dev was the
# development package.
set(CPACK_PACKAGE_NAME zolta)
set(CPACK_PACKAGE_CONTACT "${ZOLTA_MAINTAINER}")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL library program development)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(earlier_layout "<< 1.0.1")

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME ${library_package})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_RECOMMENDS "xdg-utils") # to open a saved report with the desktop's program for it
set(CPACK_DEBIAN_LIBRARY_PACKAGE_BREAKS "zolta (${earlier_layout})")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_REPLACES "zolta (${earlier_layout})")
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION "Caja registradora: la biblioteca libzolta
ZOLTA es la caja de una suite de gestión en español. Los cajeros abren la caja,
venden, cobran, imprimen recibos, cuadran y cierran; los contadores anulan,
contabilizan y facturan el crédito. Trabaja sobre SQLite, o sobre PostgreSQL
para varias estaciones.

Este paquete tiene la biblioteca libzolta, con sus ventanas y reportes, y sus
dos bibliotecas.")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/package/triggers)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME zolta)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}) # where dpkg-shlibdeps finds our libraries
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "${library_package} (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "Caja registradora: ventas, pagos, cuadre y cierre de caja
ZOLTA es la caja de una suite de gestión en español. Los cajeros abren la caja,
venden, cobran, imprimen recibos, cuadran y cierran; los contadores anulan,
contabilizan y facturan el crédito. Trabaja sobre SQLite, o sobre PostgreSQL
para varias estaciones.

Este paquete tiene el programa zolta, la entrada del menú del escritorio con su
icono, la página de manual y el README.")
# Its purge removes the workstation's settings, which `zolta --save-for workstation` made.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/package/postrm)

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libzolta-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${library_package} (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_BREAKS "zolta-dev (${earlier_layout})")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_REPLACES "zolta-dev (${earlier_layout})")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "Caja registradora: archivos para un programa anfitrión
ZOLTA es la caja de una suite de gestión en español, y libzolta su biblioteca.

Este paquete tiene lo que compila un programa que la usa: la cabecera
zolta/zolta.h, el paquete de CMake para find_package(zolta) y los enlaces de
las bibliotecas.")
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package/finish.cmake)
include(CPack)
