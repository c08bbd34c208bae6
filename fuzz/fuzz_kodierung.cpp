// Decoding: the streaming UTF-8 decoder in pieces chosen from the input,
// strict and tolerant, and the strict check alone, against the reference; the column count of UTF-8
// bytes; the loss-free conversion of file names and the UTF-8 encoding of
// the log.
#include <cstring>

#include "Referenz.h"
#include "Blockverfahren/Blockverfahren.h"
#include "ZkUtils/ZkKodierung.h"
#include "ZkUtils/ZkText.h"

using referenz::Text;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  if (groesse < 1) return 0;
  const uint8_t stueckwahl = daten[0];
  const uint8_t* p = daten + 1;
  const size_t n = groesse - 1;

  bool gueltig;
  const Text erwartet = referenz::Utf8(p, n, &gueltig);

  // Streaming, tolerant and strict, in pieces of changing sizes.
  for (int streng = 0; streng <= 1; ++streng) {
    zk::Utf8Dekodierer d(streng != 0);
    Text aus;
    auto an = [&](char16_t c) { aus += c; };
    bool ok = true;
    uint32_t zufall = stueckwahl * 2654435761u + 1;
    for (size_t i = 0; i < n && ok;) {
      zufall = zufall * 1103515245u + 12345u;
      size_t stueck = 1 + (zufall >> 16) % ((stueckwahl & 7) == 0 ? n : (stueckwahl & 7));
      if (stueck > n - i) stueck = n - i;
      // The decoder gets its own copy, so that it cannot read beyond it.
      std::vector<uint8_t> kopie(p + i, p + i + stueck);
      ok = d.Dekodiere(kopie.data(), kopie.size(), an);
      i += stueck;
    }
    if (ok) ok = d.Abschliessen(an);
    if (streng) {
      PRUEFE(ok == gueltig);
      if (ok) PRUEFE(aus == erwartet);
    } else {
      PRUEFE(ok);
      PRUEFE(aus == erwartet);
    }
  }

  // The strict check without decoding, in the same kind of pieces, and
  // over the whole bytes at once.
  {
    zk::Utf8Dekodierer d(true);
    bool ok = true;
    uint32_t zufall = stueckwahl * 2246822519u + 3;
    for (size_t i = 0; i < n && ok;) {
      zufall = zufall * 1103515245u + 12345u;
      size_t stueck = 1 + (zufall >> 16) % ((stueckwahl & 7) == 0 ? n : 64);
      if (stueck > n - i) stueck = n - i;
      std::vector<uint8_t> kopie(p + i, p + i + stueck);
      ok = d.Pruefe(kopie.data(), kopie.size(), zk::IstUtf8);
      i += stueck;
    }
    if (ok) ok = d.Abschliessen([](char16_t) {});
    PRUEFE(ok == gueltig);
    std::vector<uint8_t> kopie(p, p + n);
    PRUEFE(zk::IstUtf8(kopie.data(), kopie.size()) == gueltig);
  }

  // Whole pieces.
  Text ganz;
  zk::Utf8NachUtf16(p, n, ganz);
  PRUEFE(ganz == erwartet);
  // The column count: the bytes up to an ASCII byte count as many units as
  // they decode to.
  size_t geprueft = 0;
  for (size_t e = 0; e <= n && geprueft < 32; ++e) {
    if (e < n && p[e] >= 0x80) continue;
    ++geprueft;
    PRUEFE(zk::Utf8Einheiten(p, e) == referenz::Utf8(p, e, nullptr).size());
  }

  // File names: bytes -> text -> the same bytes.
  std::string bytes(reinterpret_cast<const char*>(p), n);
  Text name = zk::AusBytesVerlustfrei(bytes);
  PRUEFE(zk::NachBytesVerlustfrei(name) == bytes);
  if (gueltig) PRUEFE(name == erwartet);
  // Valid UTF-8 names become their UTF-8 text again.
  PRUEFE(zk::NachUtf8(name) == referenz::NachUtf8(name));

  // The log encoding of arbitrary UTF-16 (lone surrogates included) is
  // well-formed UTF-8 and decodes to the text with U+FFFD for them.
  Text u16;
  for (size_t i = 0; i + 1 < n; i += 2) u16 += static_cast<char16_t>(p[i] | (p[i + 1] << 8));
  std::string log;
  zk::Utf8Logkodierer().Anhaengen(u16.data(), u16.size(), log);
  PRUEFE(log == referenz::NachUtf8(u16));
  bool logGueltig;
  Text zurueck = referenz::Utf8(reinterpret_cast<const uint8_t*>(log.data()), log.size(), &logGueltig);
  PRUEFE(logGueltig);
  PRUEFE(zurueck.size() == u16.size());
  return 0;
}
