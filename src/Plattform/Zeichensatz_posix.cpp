// The text rules on POSIX: UTF-8 without a mark and for the log, upper case by C.UTF-8.
#include <locale.h>
#include <wctype.h>

#include "../ZkUtils/ZkKodierung.h"
#include "Zeichensatz.h"

namespace zk {
namespace plattform {

char16_t Grossbuchstabe(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  static locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (!utf8) return c;
  wint_t g = ::towupper_l(static_cast<wint_t>(c), utf8);
  return g <= 0xFFFF && !(g >= 0xD800 && g <= 0xDFFF) ? static_cast<char16_t>(g) : c;
}

const Systemcodepage& Codepage() {
  static const Systemcodepage cp = Systemcodepage::Utf8();
  return cp;
}

const Logkodierer& LogKodierung() {
  static const Utf8Logkodierer kodierer;
  return kodierer;
}

}  // namespace plattform
}  // namespace zk
