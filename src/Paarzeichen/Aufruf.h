// The list form of the POSIX program: `paarzeichen [OPTION]... [--] DATEI...`,
// taken as soon as one of its options is given; otherwise the interactive
// form reads the arguments as it always did.
#pragma once

#include <vector>

#include "../ZkUtils/ZkText.h"
#include "Listenausgabe.h"

namespace zk {

// True when an argument before "--" is an option of the list form (-p, -f,
// -q and their long forms).
bool IstListenform(const std::vector<Text>& argumente);

struct Listenaufruf {
  Listenformat format = Listenformat::Gnu;
  char16_t auf = u'<', zu = u'>';
  bool leise = false;
  bool hilfe = false, version = false;
  std::vector<Text> dateien;  // exactly as given; "-" is standard input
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
