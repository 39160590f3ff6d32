# What `cmake --install` puts on a workstation, and the Debian package that `cpack -G DEB` makes of it: the program,
# libzolta and its two libraries, the header with a CMake package for hosts, and the desktop entry.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(libraries zolta zolta_suite zolta_runtime)
set_target_properties(zolta_suite PROPERTIES EXPORT_NAME suite)
set_target_properties(zolta_runtime PROPERTIES EXPORT_NAME runtime)

# Found beside one another and from the program's folder, wherever the prefix is.
file(RELATIVE_PATH to_libraries ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
set_target_properties(${libraries} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
                                              INSTALL_RPATH "$ORIGIN")
set_target_properties(program PROPERTIES INSTALL_RPATH "$ORIGIN/${to_libraries}")

install(TARGETS program)
install(TARGETS ${libraries} EXPORT zoltaTargets INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES include/zolta/zolta.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zolta)
install(FILES src/host/zolta.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/zolta)
install(EXPORT zoltaTargets NAMESPACE zolta:: DESTINATION ${package_folder})
write_basic_package_version_file(zoltaConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES cmake/zoltaConfig.cmake ${PROJECT_BINARY_DIR}/zoltaConfigVersion.cmake DESTINATION ${package_folder})

# The package depends on the runtime packages of the libraries that the files link, which dpkg-shlibdeps finds, and on
# those that the program reads at run time: the fonts that its windows and reports ask for, and Qt's Spanish buttons.
set(CPACK_PACKAGE_NAME zolta)
set(CPACK_PACKAGE_CONTACT "ZOLTA")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Caja registradora: ventas, pagos, cuadre y cierre de caja")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION office)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils") # to open a saved report with the desktop's program for it
include(CPack)
