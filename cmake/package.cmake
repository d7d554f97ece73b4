# The man page, the copyright file and the Debian package of `cpack -G DEB`:
# the binary stripped and its fingerprint recorded again after stripping
# (src/CMakeLists.txt), dependencies from dpkg-shlibdeps and the font package
# of /P, which CPack puts before them.
include(GNUInstallDirs)

# Man pages are installed compressed, as Debian keeps them.
set(man_page ${PROJECT_BINARY_DIR}/dorvekap.1.gz)
add_custom_command(OUTPUT ${man_page}
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/docs/dorvekap.1 > ${man_page}
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/dorvekap.1
  COMMENT "Compressing the man page"
  VERBATIM)
add_custom_target(man_page ALL DEPENDS ${man_page})
install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/docs/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dorvekap)
set(CPACK_PACKAGE_VENDOR "Ekran Atölyesi")
set(CPACK_PACKAGE_CONTACT "Ekran Atölyesi <maintainers@users.noreply.c-seed-b4a0f2fc.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "makes self-displaying DOS programs of four text screens")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A four-page Turkish text editor and converters that turn up to four screens\nof code page 857 text into an 8518-byte DOS .COM program that shows them\nfull-screen on a PC or under a DOS emulator.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS console-data)
include(CPack)
