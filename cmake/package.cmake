# A Debian package of what cmake/install.cmake installs:
#   cmake --build <build dir> && (cd <build dir> && cpack -G DEB)
# makes lettrune_<version>_<arch>.deb, installing under /usr, with its Depends found by
# dpkg-shlibdeps from the libraries the program links. tests/package checks it with
# lintian.
set(CPACK_PACKAGE_NAME lettrune)
set(CPACK_PACKAGE_VENDOR "The Lettrune developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "list every distinct arrangement of the letters of a word")
set(CPACK_PACKAGE_CONTACT "The Lettrune developers <lettrune@users.noreply.github.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The default word list, and what the phrases' best-first order reads: how common a word
# is (scowl) and its parts of speech (WordNet). Without them the program works with less.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "wamerican | wordlist, scowl, wordnet-base")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/lettrune/lettrune")
# The control file's long Description (cpack puts the summary above it and indents it).
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "Lettrune is a small desktop utility that lists every distinct arrangement of\n"
       "the characters of a word, with a live progress line and bar, statistics once\n"
       "a second, a Stop button, copying to the clipboard and an icon in the\n"
       "notification area. A word can also be given on the command line.\n"
       ".\n"
       "lettrune-list writes the same list to standard output for pipes and scripts,\n"
       "and finds a line's count, an arrangement's rank, pattern matches and words.")

include(CPack)
