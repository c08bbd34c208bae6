// The language of the list form's messages. German is the source and the
// default; with the catalog turned on (KatalogEinschalten), a message comes
// in the language of the user's LC_MESSAGES where the catalog has it
// (GNU gettext: po/, docs/entwicklung.md).
#pragma once

#include "ZkText.h"

namespace zk {

// A German message and its text: the translation of the catalog when it is
// on, the German itself otherwise (the interactive form, Windows, a build
// without gettext). The keyword xgettext extracts: the message is a plain
// UTF-8 literal written into the call, Ue("…"), which may go on over
// several lines ("…\n" "…"); "%s" stays "%s" (Formatiere). Not u"…":
// xgettext 0.21 takes only the first of several u"" pieces, so the msgid in
// the catalog would not be the text looked up.
// A lookup, not for the hot path: a message of every finding is made once
// for the check (its printer).
Text Ue(const char* deutsch);
Text Ue(const char16_t*) = delete;

// Turns the catalog on, once, before any thread: LC_MESSAGES from the
// environment (nothing else of the locale: characters, numbers and the
// check stay as in the "C" locale), the catalog beside the program
// `programm` (its path) as installed, else in the build folder, else where
// the build installs it. Without gettext it does nothing.
void KatalogEinschalten(const Text& programm);

}  // namespace zk
