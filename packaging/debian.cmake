# cpack -G DEB (scripts/package): the Debian package of everything the install rules
# put in place, under /usr. Included last by the top CMakeLists.txt.

install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/school-office)

set(CPACK_PACKAGE_NAME school-office)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "School Office maintainers <maintainers@school-office.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "student records, courses and course registrations for a school office")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "The desktop tool a school clerk uses every day: the students' records,\n"
    "the course catalogue, the course registrations and the printed list, per\n"
    "course, of the students who selected it. It keeps its data in an SQLite\n"
    "file or, for an office sharing one database, on a PostgreSQL server.\n"
    ".\n"
    "school-db, on the command line, makes, fills, upgrades, backs up, restores\n"
    "and checks the databases, imports and exports CSV and XLSX and writes the\n"
    "report.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries' dependencies cannot show: Qt's platform plugins (the window, and
# school-db's offscreen report), the report's fonts, and the PostgreSQL client
# programs that back up and restore a server's database.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-arphic-uming, fonts-liberation, postgresql-client")
# Qt's own texts of its standard dialogs in Traditional Chinese; ours are built in.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")

# Debian's rules the install rules leave to the package: the man page and the
# changelog compressed (the version has no Debian revision: a native package's
# changelog is changelog.gz).
string(TIMESTAMP CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
set(SCHOOL_DEBIAN_CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog)
configure_file(${CMAKE_CURRENT_LIST_DIR}/prebuild.cmake.in ${PROJECT_BINARY_DIR}/packaging/prebuild.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/packaging/prebuild.cmake)

include(CPack)
