// The check of several pairs, nested or each on its own, three ways that
// must give the same lines byte for byte: in one go with the program's
// limits; in one go with the tiny ones, its open characters put away in
// blocks of four; and in pieces of a few bytes on two to four threads
// (where the pieces can take the file). The first bytes of the input choose
// the pairs (up to four, from a fixed list) and the format; the rest is the
// text. None of them may fail unless all fail with the same message.
#include <cstring>
#include <string>
#include <vector>

#include "Ausgabe/Satzdruck.h"
#include "Pruefung/Pruefer.h"
#include "Stuecke/Satzstuecke.h"
#include "Referenz.h"
#include "Testhilfen.h"
#include "ZkUtils/ZkFehler.h"

namespace {

using namespace zk;

const Utf8Logkodierer kLog;

class Textsenke : public Befundsenke {
 public:
  Textsenke(const Befunddruck& druck, bool ablage) : FDruck(druck), FAblage(ablage) {}
  void Anhaengen(const std::string& zeilen) override { text += zeilen; }
  bool Sofort() const override { return true; }
  const Befunddruck* Druck() const override { return &FDruck; }
  std::unique_ptr<Ablage> NeueAblage() const override {
    return FAblage ? std::unique_ptr<Ablage>(new Speicherablage) : nullptr;
  }
  std::string text;

 private:
  const Befunddruck& FDruck;
  const bool FAblage;
};

// The lines, or the message of the failure.
std::string InEinemGang(const std::vector<uint8_t>& d, const Paarsatz& satz,
                        const Befunddruck& druck, const Grenzen& g, bool ablage) {
  Textsenke senke(druck, ablage);
  Speichernachleser leser(d.data(), d.size());
  try {
    Pruefer p(satz, Systemcodepage::Utf8(), kLog, senke, &leser, g);
    for (size_t i = 0; i < d.size();) {
      const size_t n = std::min<size_t>(d.size() - i, 97);
      if (!p.Uebernehmen(d.data() + i, n)) break;
      i += n;
    }
    p.Abschliessen();
  } catch (const EZkFehler& e) {
    return "Fehler: " + NachUtf8(e.Nachricht());
  }
  return senke.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  if (groesse < 3) return 0;
  static const char16_t* const kPaare[] = {u"()", u"[]", u"{}", u"<>", u"\"\"", u"\x00AB\x00BB"};
  Paarsatz satz;
  satz.anzahl = 1 + (daten[0] & 3);
  satz.verschachtelt = (daten[0] & 4) != 0;
  for (size_t k = 0; k < satz.anzahl; ++k) {
    // Different pairs: the k-th after a start the input chooses.
    const char16_t* p = kPaare[(daten[1] + k) % 6];
    satz.paare[k] = Paar{p[0], p[1]};
  }
  const Listenformat format = (daten[0] & 8) ? Listenformat::Json : Listenformat::Gnu;
  const unsigned faeden = 2 + (daten[2] & 3) % 3;
  const std::vector<uint8_t> d(daten + 3, daten + groesse);
  const auto druck = NeuerSatzdruck(format, u"t.txt", satz);

  const std::string erwartet = InEinemGang(d, satz, *druck, Grenzen(), false);
  const std::string klein = InEinemGang(d, satz, *druck, grenzen::kKlein, true);
  PRUEFE(klein == erwartet);
  if (erwartet.rfind("Fehler: ", 0) == 0) return 0;

  Textsenke senke(*druck, false);
  Speichernachleser leser(d.data(), d.size());
  Satzstuecke stuecke(satz, Systemcodepage::Utf8(), kLog, senke, leser, grenzen::kKlein);
  bool stueckweise = false;
  try {
    stueckweise = stuecke.Pruefen(d.size(), faeden, 16 + daten[2] % 64);
  } catch (const EZkFehler&) {
    PRUEFE(false);  // the check in one go took the file
  }
  if (stueckweise) {
    PRUEFE(senke.text == erwartet);
  } else {
    PRUEFE(senke.text.empty());
  }
  return 0;
}
