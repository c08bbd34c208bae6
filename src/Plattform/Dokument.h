// The platform's launch of a document: the log handed to the desktop's viewer.
#pragma once

#include <cstdint>

#include "../ZkUtils/ZkText.h"

namespace zk {
namespace plattform {

// Hands a document to the desktop shell; returns the shell's result.
intptr_t StarteDokument(void* fenster, const Text& datei, const Text& parameter,
                        const Text& verzeichnis, const Text& operation, int anzeige);

#ifdef _WIN32
// The parameter text for the word processor: the log path in quotation
// marks, so that a path with blanks reaches it as one argument. A Windows
// path cannot contain a quotation mark.
Text DokumentParameter(const Text& datei);
#endif

}  // namespace plattform
}  // namespace zk
