# `cmake --install`: the shared libraries, the engine modules they load on
# first use, the public headers, a CMake package (find_package(Kelvo):
# Kelvo::kelvomod, Kelvo::dagkelvo, Kelvo::vexarocswrapper) and pkg-config
# files, and the example host.
#
# Layout under the prefix:
#   lib/libkelvomod.so, libdagkelvo.so, libvexarocswrapper.so
#                          each a link to lib<name>.so.MAJOR (the SONAME),
#                          itself a link to lib<name>.so.MAJOR.MINOR.PATCH
#   lib/kelvo/engines/     the engine modules, which the libraries load from
#                          beside themselves by file name: modules that no
#                          program links, so they carry no version
#   lib/kelvo/             the static support libraries that the public
#                          headers' out-of-line members live in (the shared
#                          libraries keep their own copies private)
#   include/kelvo/         the headers, by their paths in the source tree
#                          (#include "kelvomod/engine/Modeler.h")
#   lib/cmake/Kelvo/       the package; lib/pkgconfig/ the .pc files
#   bin/kelvo              the example host
#   libexec/kelvo/         the data-bridge server beside its shim
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(KELVO_INSTALL_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/kelvo)
set(KELVO_INSTALL_ENGINEDIR ${CMAKE_INSTALL_LIBDIR}/${KELVO_ENGINE_MODULE_INSTALL_FOLDER})
set(KELVO_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/kelvo)
set(KELVO_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Kelvo)

# The static libraries whose code the public headers call, in link order.
set(KELVO_INSTALL_SUPPORT_LIBRARIES
    brennix_problem brennix_solvers platform_vexarosdk platform_evaluator platform_pellum
    platform_ole kelvo_numeric platform_lapack platform_os)

set(installed_libraries kelvomod dagkelvo vexarocswrapper)
# The installed libraries find each other beside them (their engine modules
# they load from a folder they name, platform/os/EngineModule.h). Each
# carries the project's version: libkelvomod.so.1 (its SONAME, which
# programs record) leads to libkelvomod.so.1.0.0, and libkelvomod.so, the
# name a program is linked by, to libkelvomod.so.1.
set_target_properties(${installed_libraries} PROPERTIES
  INSTALL_RPATH "$ORIGIN" VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
install(TARGETS ${installed_libraries} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
get_property(engine_modules GLOBAL PROPERTY KELVO_ENGINE_MODULES)
install(TARGETS ${engine_modules} LIBRARY DESTINATION ${KELVO_INSTALL_ENGINEDIR})
install(TARGETS ${KELVO_INSTALL_SUPPORT_LIBRARIES} ARCHIVE DESTINATION ${KELVO_INSTALL_PRIVATE_LIBDIR})

set_target_properties(kelvo PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
install(TARGETS kelvo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The server loads its shim by file name, as it loads the engine modules:
# neither carries a version.
set_target_properties(ambrell ambrellinterface PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ambrell RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/kelvo)
install(TARGETS ambrellinterface LIBRARY DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/kelvo)

# Every header of the libraries and of the platform layer they stand on,
# with the tables they include (.inc, .def), each of which compiles alone
# from the prefix (tests/examples/installed-headers). Not the engine
# modules' own sources (platform/engines/) nor the Access reader's binding
# to mdbtools (platform/pellum/access/): only their own sources include
# them, and they need those engines' development headers.
foreach(folder kelvomod dagkelvo brennix platform bindings/csharp)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/${folder}/ DESTINATION ${KELVO_INSTALL_INCLUDEDIR}/${folder}
          FILES_MATCHING PATTERN "*.h" PATTERN "*.inc" PATTERN "*.def"
          REGEX "/platform/(engines|pellum/access)$" EXCLUDE)
endforeach()

configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/KelvoConfig.cmake.in
  ${CMAKE_BINARY_DIR}/install/KelvoConfig.cmake INSTALL_DESTINATION ${KELVO_INSTALL_CMAKEDIR}
  PATH_VARS CMAKE_INSTALL_LIBDIR KELVO_INSTALL_PRIVATE_LIBDIR KELVO_INSTALL_INCLUDEDIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/install/KelvoConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/install/KelvoConfig.cmake
              ${CMAKE_BINARY_DIR}/install/KelvoConfigVersion.cmake
        DESTINATION ${KELVO_INSTALL_CMAKEDIR})

# pkg-config: one file per library; the support libraries come as one
# group, so their order does not matter.
set(KELVO_PC_SUPPORT "")
foreach(library IN LISTS KELVO_INSTALL_SUPPORT_LIBRARIES)
  string(APPEND KELVO_PC_SUPPORT " \${libdir}/kelvo/lib${library}.a")
endforeach()
foreach(library kelvomod dagkelvo vexarocswrapper)
  set(KELVO_PC_LIBRARY ${library})
  # The workflow engine's headers call the model-language engine too.
  set(KELVO_PC_ALSO "")
  if(library STREQUAL "dagkelvo")
    set(KELVO_PC_ALSO " -lkelvomod")
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/cmake/kelvo-library.pc.in
                 ${CMAKE_BINARY_DIR}/install/${library}.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/install/${library}.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
