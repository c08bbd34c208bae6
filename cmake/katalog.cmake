# The list form's messages in English (GNU gettext). German is the source:
# xgettext takes every Ue(u"…") of src/ into po/paarzeichen.pot, po/en.po
# holds the English, msgfmt makes the catalogs:
#   <build>/share/locale/en/LC_MESSAGES/paarzeichen.mo   English
#   <build>/share/locale/de/LC_MESSAGES/paarzeichen.mo   German as it is (msgen), so
#                       that LANGUAGE=de:en stays German instead of falling through to en
# and cmake --install puts them under share/locale with the English man page.
#   cmake --build build --target po-update   # the .pot and en.po from the sources
# Without the tools, on Windows and in a cross build the program speaks
# German only.
include(GNUInstallDirs)
set(PAARZEICHEN_NLS OFF)
if(WIN32 OR CMAKE_CROSSCOMPILING)
  message(STATUS "German only: no gettext catalogs for Windows or a cross build.")
  return()
endif()
find_package(Gettext QUIET)
find_program(PAARZEICHEN_XGETTEXT xgettext)
find_program(PAARZEICHEN_MSGEN msgen)
if(NOT GETTEXT_FOUND OR NOT PAARZEICHEN_XGETTEXT OR NOT PAARZEICHEN_MSGEN)
  message(STATUS "No gettext tools (msgfmt, xgettext, msgen; package gettext): the program speaks German only.")
  return()
endif()
set(PAARZEICHEN_NLS ON)

file(RELATIVE_PATH katalog_relativ ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LOCALEDIR})
set_property(SOURCE src/ZkUtils/ZkSprache.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             PAARZEICHEN_GETTEXT PAARZEICHEN_KATALOG="${CMAKE_INSTALL_FULL_LOCALEDIR}"
             PAARZEICHEN_KATALOG_RELATIV="${katalog_relativ}")

set(katalog ${CMAKE_BINARY_DIR}/share/locale)
set(pot ${CMAKE_SOURCE_DIR}/po/paarzeichen.pot)
add_custom_command(
  OUTPUT ${katalog}/en/LC_MESSAGES/paarzeichen.mo
  COMMAND ${CMAKE_COMMAND} -E make_directory ${katalog}/en/LC_MESSAGES
  COMMAND ${GETTEXT_MSGFMT_EXECUTABLE} --check -o ${katalog}/en/LC_MESSAGES/paarzeichen.mo
          ${CMAKE_SOURCE_DIR}/po/en.po
  DEPENDS ${CMAKE_SOURCE_DIR}/po/en.po VERBATIM)
add_custom_command(
  OUTPUT ${katalog}/de/LC_MESSAGES/paarzeichen.mo
  COMMAND ${CMAKE_COMMAND} -E make_directory ${katalog}/de/LC_MESSAGES ${CMAKE_BINARY_DIR}/po
  COMMAND ${PAARZEICHEN_MSGEN} -o ${CMAKE_BINARY_DIR}/po/de.po ${pot}
  COMMAND ${GETTEXT_MSGFMT_EXECUTABLE} --check-format --use-fuzzy
          -o ${katalog}/de/LC_MESSAGES/paarzeichen.mo ${CMAKE_BINARY_DIR}/po/de.po
  DEPENDS ${pot} VERBATIM)
add_custom_target(katalog ALL DEPENDS ${katalog}/en/LC_MESSAGES/paarzeichen.mo
                                      ${katalog}/de/LC_MESSAGES/paarzeichen.mo)
# The program comes with them: a build of the target paarzeichen alone (the
# suites, the package) speaks English from the build folder and installs.
add_dependencies(paarzeichen katalog)

# What xgettext reads: the program's sources, not its tests. Locations by
# file only, sorted messages and no creation date keep the diffs of the
# .pot and en.po to the messages.
file(GLOB_RECURSE PAARZEICHEN_PO_QUELLEN RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
list(FILTER PAARZEICHEN_PO_QUELLEN EXCLUDE REGEX "_test\\.cpp$")
list(SORT PAARZEICHEN_PO_QUELLEN)
set(PAARZEICHEN_XGETTEXT_AUFRUF ${PAARZEICHEN_XGETTEXT} --language=C++ --from-code=UTF-8
    --keyword= --keyword=Ue --add-comments=TRANSLATORS: --add-location=file --sort-output --no-wrap
    --package-name=paarzeichen --msgid-bugs-address=info@zk-software.example)
add_custom_target(po-update
  COMMAND ${PAARZEICHEN_XGETTEXT_AUFRUF} -o po/paarzeichen.pot ${PAARZEICHEN_PO_QUELLEN}
  COMMAND sed -i "/^\"POT-Creation-Date:/d" po/paarzeichen.pot
  COMMAND ${GETTEXT_MSGMERGE_EXECUTABLE} --quiet --update --backup=none --no-fuzzy-matching --no-wrap
          --sort-output po/en.po po/paarzeichen.pot
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} VERBATIM)
