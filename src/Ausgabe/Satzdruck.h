// The printer of a format of the list form for a check of several pairs or
// of nested ones (Paarsatz): the findings of each pair as the printer of
// that pair writes them, and the two kinds only the nested check has, a
// wrong closing character and an opening one left open inside a pair
// closed after it, in the same format.
#pragma once

#include <memory>

#include "../ZkUtils/ZkText.h"
#include "Befundsenke.h"
#include "Listenausgabe.h"
#include "Paarsatz.h"

namespace zk {

// The rule names of the two kinds of the nested check (as json's "art",
// SARIF's ruleId and checkstyle's source), after those of one pair.
constexpr const char* kRegelFalsch = "falsch";
constexpr const char* kRegelUngeschlossen = "ungeschlossen";

std::unique_ptr<Befunddruck> NeuerSatzdruck(Listenformat format, const Text& name,
                                            const Paarsatz& satz,
                                            const Spaltenregel& spalten = UeblicheSpalten());

// The characters of the pairs for a description: "(", "[" and "{" (in the
// language of the messages).
Text Zeichenliste(const Paarsatz& satz, bool zu);

}  // namespace zk
