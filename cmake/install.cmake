# What `cmake --install` puts under the prefix on POSIX: the program, its
# man pages (German, English), the message catalogs, the user's README with
# the copyright, and the vim compiler
# plugin in $VIM/vimfiles, the system-wide folder of Vim's default
# 'runtimepath' (Debian's vim: /usr/share/vim/vimfiles; a vim built with
# the prefix /usr/local: /usr/local/share/vim/vimfiles). The Windows program
# is used from its own folder and installs nothing.
if(NOT WIN32)
  include(GNUInstallDirs)
  set(PAARZEICHEN_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/paarzeichen)
  install(TARGETS paarzeichen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/man/paarzeichen.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  # The developer documents (docs/) stay in the sources: in the installed
  # README their links become plain text, the file names, which the README
  # says are found in the sources. Written anew whenever the README changes.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/README.md)
  file(READ ${CMAKE_SOURCE_DIR}/README.md readme)
  string(REGEX REPLACE "\\[([^]]*)\\]\\(docs/[^)]*\\)" "\\1" readme "${readme}")
  file(WRITE ${CMAKE_BINARY_DIR}/installiert/README.md "${readme}")
  install(FILES ${CMAKE_BINARY_DIR}/installiert/README.md ${CMAKE_SOURCE_DIR}/packaging/copyright
          DESTINATION ${PAARZEICHEN_DOCDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/editoren/vim/compiler/paarzeichen.vim
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/vim/vimfiles/compiler)

  # The catalogs of the list form's messages (cmake/katalog.cmake), found
  # by the program at the same place relative to itself, and the English
  # man page where man-db looks for English locales (en_US.UTF-8 → en).
  if(PAARZEICHEN_NLS)
    foreach(sprache en de)
      install(FILES ${CMAKE_BINARY_DIR}/share/locale/${sprache}/LC_MESSAGES/paarzeichen.mo
              DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${sprache}/LC_MESSAGES)
    endforeach()
    install(FILES ${CMAKE_SOURCE_DIR}/man/en/paarzeichen.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/en/man1)
  endif()
endif()
