// The list form of the POSIX program: `paarzeichen [OPTION]... [--] DATEI...`,
// taken as soon as one of its options is given or several files are;
// otherwise the interactive form reads the arguments as it always did.
#pragma once

#include <functional>
#include <vector>

#include "../Ausgabe/Anzeigebreite.h"
#include "../Ausgabe/Listenausgabe.h"
#include "../Ausgabe/Paarsatz.h"
#include "../ZkUtils/ZkText.h"

namespace zk {

// True when the arguments call the list form: an argument before "--" is
// one of its options (-p, -f, -q, -n, their long forms, --paare, --label,
// --tabstop, --baseline, --write-baseline, --help), or an
// operand after the first is longer than one character and names something
// that `vorhanden` finds (a file or a folder: `paarzeichen *.txt`). An
// operand is what the interactive form takes for a file or a pair
// character: every argument after "--", before it every one that is not
// "-" followed by more; blank ones, which the interactive form drops, are
// none. `vorhanden` gets the argument as given, and only for an operand
// that could decide.
bool IstListenform(const std::vector<Text>& argumente,
                   const std::function<bool(const Text&)>& vorhanden);

struct Listenaufruf {
  Listenformat format = Listenformat::Gnu;
  char16_t auf = u'<', zu = u'>';  // the first pair of `satz`
  Paarsatz satz;                    // the pairs (-p, --paare) and whether nested (-n)
  bool leise = false;
  unsigned tabstopp = kTabweite;  // --tabstop: the display column's tab stops
  bool hilfe = false, version = false;
  std::vector<Text> dateien;  // exactly as given; "-" is standard input
  // How the output names "-": the --label (`benannt`), else this German
  // name, which json keeps and the messages translate.
  Text eingabename = u"(Standardeingabe)";
  bool benannt = false;
  Text basis, basisSchreiben;  // --baseline, --write-baseline; empty when not given
  Text fehler;                // a usage error; empty when there is none
};

// The options and files of the list form.
Listenaufruf ListenaufrufLesen(const std::vector<Text>& argumente);

// Empty when the text `zeichen` (a character of an argument) is one the
// check can take as a pair character; otherwise the message that says why
// not. The text holds one character; a character
// outside the Basic Multilingual Plane is two code units, and a byte of the
// argument that is no UTF-8 one unit U+DC80 to U+DCFF.
Text PaarzeichenFehler(const Text& zeichen);

// The characters of a text: each a code point, or one unit that stands for
// an invalid byte.
std::vector<Text> Zeichenweise(const Text& t);

}  // namespace zk
