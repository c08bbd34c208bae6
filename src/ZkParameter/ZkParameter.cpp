/*
 * Sorts process arguments into switches and plain arguments, each list in input order. Zerlegen
 * cuts an argument at every switch character, while NachPosixRegel keeps each argument whole and
 * only decides its kind. Both pass their pieces to Ablegen, which trims, drops what is left empty
 * and files the rest. The getters count from 1 and answer an index out of range with an empty
 * text.
 */
#include "ZkParameter.h"

namespace zk {

TCharSet Zeichenmenge(const char* zeichen) {
  TCharSet menge;
  // Where char is signed, a code above 0x7F would be negative without the cast and become a huge
  // index, at which set() throws.
  for (; *zeichen; ++zeichen) menge.set(static_cast<unsigned char>(*zeichen));
  return menge;
}

TParamClass::TParamClass(const TCharSet& Parameterzeichen, bool ParameterInGbS,
                         const std::vector<Text>& argumente, Grossschreibung gross) {
  Zerlegen(Parameterzeichen, ParameterInGbS, argumente, gross);
}

TParamClass TParamClass::NachPosixRegel(bool ParameterInGbS, const std::vector<Text>& argumente,
                                        Grossschreibung gross) {
  TParamClass p;
  bool schalterMoeglich = true;
  for (const Text& arg : argumente) {
    Text stueck = Trimmen(arg);
    if (schalterMoeglich && stueck == u"--") {
      schalterMoeglich = false;
      continue;
    }
    bool schalter = schalterMoeglich && stueck.size() > 1 && stueck[0] == u'-';
    p.Ablegen(stueck, schalter, ParameterInGbS, gross);
  }
  return p;
}

TParamClass::~TParamClass() { Leeren(); }

Text TParamClass::GetDateien(int32_t Index) const {
  if (Index < 1 || Index > DateienCount()) return Text();
  return FDateien[static_cast<size_t>(Index) - 1];
}

Text TParamClass::GetParameter(int32_t Index) const {
  if (Index < 1 || Index > ParameterCount()) return Text();
  return FParameter[static_cast<size_t>(Index) - 1];
}

void TParamClass::Leeren() {
  FDateien.clear();
  FParameter.clear();
}

void TParamClass::Zerlegen(const TCharSet& Parameterzeichen, bool ParameterInGbS,
                           const std::vector<Text>& argumente, Grossschreibung gross) {
  Leeren();
  for (const Text& arg : argumente) {
    Text gesammelt;
    bool schalter = false;
    for (char16_t c : arg) {
      if (c <= 0xFF && Parameterzeichen.test(c)) {
        // Files the piece before this character under the old flag, so the flag may turn only
        // afterwards: "a/b" files "a" as plain, then "/b" as a switch.
        Ablegen(gesammelt, schalter, ParameterInGbS, gross);
        schalter = true;
      }
      gesammelt += c;
    }
    Ablegen(gesammelt, schalter, ParameterInGbS, gross);
  }
}

void TParamClass::Ablegen(Text& gesammelt, bool schalter, bool ParameterInGbS,
                          Grossschreibung gross) {
  Text stueck = Trimmen(gesammelt);
  gesammelt.clear();
  if (stueck.empty()) return;
  if (schalter) {
    // Position 0 holds the switch character; a lone "/" has nothing to raise.
    if (ParameterInGbS && stueck.size() > 1) stueck[1] = gross(stueck[1]);
    FParameter.push_back(std::move(stueck));
  } else {
    FDateien.push_back(std::move(stueck));
  }
}

}  // namespace zk
