# The man pages, the copyright file, the changelog and the Debian package of
# `cpack -G DEB`: the binary stripped and its fingerprint recorded again
# after stripping (src/CMakeLists.txt). Its dependencies: the font package
# of /P and /H, the packages of the libraries the program opens by soname
# at run time (src/host/library.h), which dpkg-shlibdeps cannot see,
# and what dpkg-shlibdeps finds the binary links (the C library), which
# CPack puts after them.
include(GNUInstallDirs)

# The man pages and the changelog are installed compressed, as Debian keeps
# them.
function(dorvekap_compress source compressed)
  add_custom_command(OUTPUT ${compressed}
    COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/${source} > ${compressed}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source}
    COMMENT "Compressing ${source}"
    VERBATIM)
endfunction()
set(man_page ${PROJECT_BINARY_DIR}/dorvekap.1.gz)
set(turkish_man_page ${PROJECT_BINARY_DIR}/dorvekap.tr.1.gz)
set(changelog ${PROJECT_BINARY_DIR}/changelog.gz)
dorvekap_compress(docs/dorvekap.1 ${man_page})
dorvekap_compress(docs/dorvekap.tr.1 ${turkish_man_page})
dorvekap_compress(docs/changelog ${changelog})
add_custom_target(compressed_docs ALL DEPENDS ${man_page} ${turkish_man_page} ${changelog})
# ./run builds the program alone; what cmake --install and cpack take along
# comes with it.
add_dependencies(dorvekap compressed_docs)
install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${turkish_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/tr/man1 RENAME dorvekap.1.gz)
install(FILES ${PROJECT_SOURCE_DIR}/docs/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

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
# Each library at the version its packages' symbols files give for the
# newest function the program looks up in it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "console-data, libpng16-16 (>= 1.6.2-1), libsodium23 (>= 1.0.14), libtinfo6 (>= 6), zlib1g (>= 1:1.1.4)")
# /D runs a program in DOSBox.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS dosbox)
include(CPack)
