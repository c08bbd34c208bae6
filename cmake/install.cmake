# What `cmake --install` puts under the prefix on POSIX: the program, its
# man page, the user's README with the copyright, and the vim compiler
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
endif()
