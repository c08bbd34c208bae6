// TParamClass splits the process arguments into plain arguments (Dateien)
// and switches (Parameter). The split happens once, in the constructor.
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

#include "../ZkUtils/ZkText.h"

namespace zk {

// A set of 8-bit character codes: the switch characters.
using TCharSet = std::bitset<256>;

TCharSet Zeichenmenge(const char* zeichen);

// Upper-casing of one code unit by the platform's rules; a unit without a
// single-unit upper-case form comes back unchanged.
using Grossschreibung = char16_t (*)(char16_t);

class TParamClass {
 public:
  // Splits `argumente` (the process arguments without the program's name)
  // at every code unit whose code `Parameterzeichen` holds. Only code units
  // up to U+00FF can be switch characters.
  TParamClass(const TCharSet& Parameterzeichen, bool ParameterInGbS,
              const std::vector<Text>& argumente, Grossschreibung gross);

  // The rule for shells that split arguments themselves: an argument that,
  // trimmed, begins with "-" and is longer than one code unit is one switch,
  // whole; "--" ends the switches and is not delivered; every other argument
  // is one plain argument, trimmed, and dropped when empty.
  static TParamClass NachPosixRegel(bool ParameterInGbS, const std::vector<Text>& argumente,
                                    Grossschreibung gross);

  ~TParamClass();

  Text Dateien(int32_t Index) const { return GetDateien(Index); }
  Text Parameter(int32_t Index) const { return GetParameter(Index); }
  int32_t DateienCount() const { return static_cast<int32_t>(FDateien.size()); }
  int32_t ParameterCount() const { return static_cast<int32_t>(FParameter.size()); }

 private:
  TParamClass() = default;
  Text GetDateien(int32_t Index) const;
  Text GetParameter(int32_t Index) const;
  void Leeren();
  void Zerlegen(const TCharSet& Parameterzeichen, bool ParameterInGbS,
                const std::vector<Text>& argumente, Grossschreibung gross);
  void Ablegen(Text& gesammelt, bool schalter, bool ParameterInGbS, Grossschreibung gross);

  std::vector<Text> FDateien;
  std::vector<Text> FParameter;
};

}  // namespace zk
