/*
 * Writes, reads and matches baseline entries, and carries findings from the printers to the filter
 * as framed records. Basisdruck wraps the line printer and puts out a K record first, then text
 * and excerpt records, and E last. Basisfilter cuts the incoming bytes back into records, gathers
 * one finding in its members and decides at E whether its line goes on. Matching compares whole
 * strings, so entries read from a file and entries built from findings both pass through BasisFeld
 * to get one spelling. Basisdruck::Datei has to run before a file's findings, since each K record
 * copies the field it made.
 */
#include "Basis.h"

#include <algorithm>
#include <cstring>

#include "../ZkUtils/ZkFehler.h"
#include "../ZkUtils/ZkSprache.h"

namespace zk {

namespace {

const char kHex[] = "0123456789abcdef";

// The bytes escaped by a letter after the backslash, and their letters.
const char kMaskiert[] = "\\\t\n\r";
// Matches kMaskiert index for index: a position found in one string is used in the other, so the
// two must change together.
const char kBuchstaben[] = "\\tnr";

// The length of the valid UTF-8 sequence at p[i) (at most n bytes), or 0.
size_t Utf8Folge(const unsigned char* p, size_t n, size_t i) {
  const unsigned char c = p[i];
  size_t l;
  unsigned char min = 0x80, max = 0xBF;  // the allowed range of the second byte
  if (c < 0x80) return 1;
  // 0xC0 and 0xC1 could only begin overlong forms, and 0x80 to 0xBF are continuation bytes; both
  // end in the last branch with 0.
  if (c >= 0xC2 && c <= 0xDF) {
    l = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    l = 3;
    // A smaller second byte would make an overlong form of a code point below U+0800.
    if (c == 0xE0) min = 0xA0;
    if (c == 0xED) max = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    l = 4;
    // The same for four bytes: below 0x90 the code point would be under U+10000, and after 0xF4
    // one above 0x8F would exceed U+10FFFF.
    if (c == 0xF0) min = 0x90;
    if (c == 0xF4) max = 0x8F;
  } else {
    return 0;
  }
  // The length is tested first, so a sequence cut off by the end of the field is refused before
  // p[i + 1] is read.
  if (i + l > n || p[i + 1] < min || p[i + 1] > max) return 0;
  for (size_t k = 2; k < l; ++k)
    if ((p[i + k] & 0xC0) != 0x80) return 0;
  return l;
}

void Hexbyte(unsigned char c, std::string& aus) {
  aus += "\\x";
  aus += kHex[c >> 4];
  aus += kHex[c & 0xF];
}

int Hexwert(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes of an escaped field; false (and `grund`) where it is not one.
bool Unescape(const std::string& f, std::string& aus, Text& grund) {
  for (size_t i = 0; i < f.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(f[i]);
    if (c < 0x20 || c == 0x7F) {
      grund = Ue("ein Steuerzeichen, das nicht maskiert ist");
      return false;
    }
    if (c != '\\') {
      aus += static_cast<char>(c);
      continue;
    }
    // A backslash at the end of the field gives e = 0. It is kept from strchr, which would find
    // the string's terminator, and so ends as an unknown escape.
    const char e = i + 1 < f.size() ? f[++i] : '\0';
    const char* b = e ? std::strchr(kBuchstaben, e) : nullptr;
    if (b) {
      aus += kMaskiert[b - kBuchstaben];
    } else if (e == 'x' && i + 2 < f.size() && Hexwert(f[i + 1]) >= 0 && Hexwert(f[i + 2]) >= 0) {
      // For \x41 this is 4 * 16 + 1 = 65, the letter A. Here i stands on the x; the two digits are
      // skipped afterwards.
      aus += static_cast<char>(Hexwert(f[i + 1]) * 16 + Hexwert(f[i + 2]));
      i += 2;
    } else {
      grund = Ue("eine unbekannte Maskierung mit \"\\\"");
      return false;
    }
  }
  return true;
}

// The code points of valid UTF-8 bytes, or -1 where they are not.
long Zeichenzahl(const std::string& s) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
  long zahl = 0;
  for (size_t i = 0; i < s.size(); ++zahl) {
    const size_t l = Utf8Folge(p, s.size(), i);
    if (l == 0) return -1;
    i += l;
  }
  return zahl;
}

}  // namespace

void BasisFeld(const char* p, size_t n, std::string& aus) {
  const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n;) {
    const unsigned char c = u[i];
    // strchr also finds the terminating zero, so a zero byte is kept from it and becomes \x00
    // below.
    const char* m = c ? std::strchr(kMaskiert, c) : nullptr;
    if (m) {
      aus += '\\';
      aus += kBuchstaben[m - kMaskiert];
    } else if (c < 0x20 || c == 0x7F) {
      Hexbyte(c, aus);
    } else if (c >= 0x80) {
      const size_t l = Utf8Folge(u, n, i);
      if (l == 0) {
        // Only this one byte is escaped and the next is tried afresh: 0xC3 followed by "(" becomes
        // \xc3 and then a plain "(".
        Hexbyte(c, aus);
        ++i;
      } else {
        aus.append(p + i, l);
        i += l;
      }
      continue;
    } else {
      aus += static_cast<char>(c);
    }
    ++i;
  }
}

// The result can be passed in again as `hash`, so an excerpt handed over in pieces gets the same
// value however it is cut.
uint64_t BasisHash(uint64_t hash, const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    hash ^= static_cast<unsigned char>(p[i]);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string BasisAuszug(const std::string& anfang, uint64_t gesamt, uint64_t hash) {
  std::string aus;
  if (gesamt <= basis::kAuszugHoechstens) {
    BasisFeld(anfang.data(), anfang.size(), aus);
    return aus;
  }
  // Cut before a continuation byte: the kept bytes end with a character.
  size_t schnitt = std::min(anfang.size(), basis::kAuszugHoechstens);
  while (schnitt > 0 && schnitt < anfang.size() && (anfang[schnitt] & 0xC0) == 0x80) --schnitt;
  // If a three-byte character begins at byte 1023, byte 1024 is a continuation byte, the cut moves
  // back to 1023 and the character is left out whole.
  BasisFeld(anfang.data(), schnitt, aus);
  // BasisFeld doubles every backslash of the text, so a single one before # can only be this mark.
  // With the 16 digits it makes a tail of 18 bytes, which Lesen looks for.
  aus += "\\#";
  for (int k = 60; k >= 0; k -= 4) aus += kHex[(hash >> k) & 0xF];
  return aus;
}

Basis Basis::Lesen(const std::string& text) {
  Basis b;
  size_t zeile = 0;
  // Takes `zeile` by reference, so the message names the line being read when it is called.
  auto fehler = [&](const Text& grund) {
    return ELadefehler(Formatiere(Ue("Zeile %s ist kein Eintrag der Basis: %s"),
                                  {T(std::to_string(zeile).c_str()), grund}));
  };
  for (size_t a = 0; a < text.size();) {
    ++zeile;
    const size_t e = text.find('\n', a);
    if (e == std::string::npos)
      throw fehler(Ue("die letzte Zeile endet nicht mit einem Zeilenende"));
    std::string z = text.substr(a, e - a);
    a = e + 1;
    // Must come before the fields are checked: Unescape would refuse the bare CR as a control
    // character.
    if (!z.empty() && z.back() == '\r') z.pop_back();  // a checkout with CR LF
    if (zeile == 1) {
      if (z != basis::kKopf)
        throw fehler(Formatiere(Ue("die erste Zeile ist nicht \"%s\""), {T(basis::kKopf)}));
      continue;
    }
    std::vector<std::string> felder;
    // Tabs inside a field are escaped, so each one here separates. The part after the last tab
    // counts even when empty, as in the entry of a pair left open at the end.
    for (size_t v = 0;;) {
      const size_t t = z.find('\t', v);
      felder.push_back(z.substr(v, t == std::string::npos ? std::string::npos : t - v));
      if (t == std::string::npos) break;
      v = t + 1;
    }
    if (felder.size() != 4)
      throw fehler(Ue("es sind nicht vier Felder, durch Tabulatoren getrennt"));
    const std::string& art = felder[1];
    if (art != "auf" && art != "zu" && art != "offen" && art != "falsch" && art != "ungeschlossen")
      throw fehler(Ue("die Art ist nicht auf, zu, offen, falsch oder ungeschlossen"));
    // The excerpt's hash of a long one stays as written (its digits lower
    // case).
    std::string& auszug = felder[3];
    std::string hash;
    // An escaped backslash before # in the text must not pass for the mark. An excerpt of two
    // backslashes, # and 16 digits has 19 bytes, so `raute` is 1 with one backslash before it:
    // odd, hence plain text.
    const size_t raute = auszug.size() >= 18 ? auszug.size() - 18 : std::string::npos;
    size_t davor = raute;  // the backslashes before it: an even number, or it is none
    while (davor != std::string::npos && davor > 0 && auszug[davor - 1] == '\\') --davor;
    if (raute != std::string::npos && auszug.compare(raute, 2, "\\#") == 0 &&
        (raute - davor) % 2 == 0) {
      hash = auszug.substr(raute);
      for (size_t k = 2; k < hash.size(); ++k) {
        if (Hexwert(hash[k]) < 0) throw fehler(Ue("der Hash des Auszugs ist keine Hexzahl"));
        hash[k] = kHex[Hexwert(hash[k])];
      }
      // The hash is taken off because Unescape knows no \# and would refuse the line; it is put
      // back behind the last field.
      auszug.resize(raute);
    }
    // Each field is unescaped and escaped again, so a hand-written \x61.txt is stored as a.txt and
    // equals the entry a finding gives.
    std::string eintrag;
    for (size_t k = 0; k < 4; ++k) {
      std::string roh;
      Text grund;
      if (!Unescape(felder[k], roh, grund)) throw fehler(grund);
      if (k == 0 && roh.empty()) throw fehler(Ue("der Dateiname ist leer"));
      if (k == 2 && Zeichenzahl(roh) != 2) throw fehler(Ue("das Paar ist nicht zwei Zeichen"));
      if (k == 3 && art == "offen" && !(roh.empty() && hash.empty()))
        throw fehler(Ue("ein am Ende offenes Paar hat keinen Auszug"));
      BasisFeld(roh.data(), roh.size(), eintrag);
      eintrag += k < 3 ? "\t" : hash;
    }
    b.Hinzu(eintrag);
  }
  if (zeile == 0)
    throw ELadefehler(
        Formatiere(Ue("Die Basis ist leer (ohne die Zeile \"%s\")"), {T(basis::kKopf)}));
  return b;
}

bool Basis::Nehmen(const std::string& eintrag) {
  auto it = FEintraege.find(eintrag);
  if (it == FEintraege.end()) return false;
  // An entry used up is removed, so the stored counts stay at 1 or more and a further equal
  // finding is no longer covered.
  if (--it->second == 0) FEintraege.erase(it);
  return true;
}

// The order is that of the hash table and thus unspecified; BasisText sorts its own copy.
std::vector<std::string> Basis::Uebrig() const {
  std::vector<std::string> aus;
  for (const auto& e : FEintraege) aus.insert(aus.end(), e.second, e.first);
  return aus;
}

std::string BasisText(std::vector<std::string> eintraege) {
  std::sort(eintraege.begin(), eintraege.end());
  std::string aus = std::string(basis::kKopf) + "\n";
  for (const std::string& e : eintraege) aus += e + "\n";
  return aus;
}

// A tab in the file name is escaped, so the first bare tab ends the name.
std::string BasisDatei(const std::string& eintrag) { return eintrag.substr(0, eintrag.find('\t')); }

// ---- the records between the printers and the filter ----
//
// A record: the byte 0x01, its kind, its length (4 bytes, little endian),
// its bytes. K: the fields of the entry before the excerpt; A: bytes of the
// excerpt; T: text of the line; E: the finding is complete.

namespace {

constexpr char kSatz = '\x01';
constexpr size_t kSatzKopf = 6;

// The head of a record of n bytes.
void Satzkopf(char art, size_t n, std::string& aus) {
  aus += kSatz;
  aus += art;
  for (int k = 0; k < 4; ++k) aus += static_cast<char>((n >> (8 * k)) & 0xFF);
}
void Satz(char art, const char* p, size_t n, std::string& aus) {
  Satzkopf(art, n, aus);
  aus.append(p, n);
}
void Satz(char art, const std::string& s, std::string& aus) { Satz(art, s.data(), s.size(), aus); }

}  // namespace

namespace {

// The fields of kind `art` with the pair a b.
std::string Artfelder(const char* art, char16_t a, char16_t b) {
  std::string paar;
  AnhaengenUtf8(&a, 1, paar);
  AnhaengenUtf8(&b, 1, paar);
  std::string aus = std::string("\t") + art + "\t";
  BasisFeld(paar.data(), paar.size(), aus);
  aus += '\t';
  return aus;
}

}  // namespace

Basisdruck::Basisdruck(const Befunddruck& innen, char16_t auf, char16_t zu)
    : Basisdruck(innen, Paarsatz(auf, zu)) {}

// FArt holds three strings for each pair in the order zu, auf, offen, so kind k of pair i is at 3
// * i + k. Only a reference to `innen` is kept, so it must outlive this object.
Basisdruck::Basisdruck(const Befunddruck& innen, const Paarsatz& satz)
    : FInnen(innen), FSatz(satz) {
  const char* arten[3] = {"zu", "auf", "offen"};
  for (const Paar& p : satz)
    for (int k = 0; k < 3; ++k) FArt.push_back(Artfelder(arten[k], p.auf, p.zu));
}

void Basisdruck::Datei(const Text& name) {
  FBytes.clear();
  AnhaengenBytesVerlustfrei(name, FBytes);
  FDatei.clear();
  BasisFeld(FBytes.data(), FBytes.size(), FDatei);
}

void Basisdruck::Vorn(int k, size_t paar, std::string& aus) const {
  Vorn(FArt[3 * paar + static_cast<size_t>(k)], aus);
}

void Basisdruck::Vorn(const std::string& art, std::string& aus) const {
  Satzkopf('K', FDatei.size() + art.size(), aus);
  aus += FDatei;
  aus += art;
}

void Basisdruck::Kopf(const Befund& b, std::string& aus) const {
  // The entry names the closing characters of two different pairs, so its fields are made here and
  // not taken from FArt.
  if (b.art == Fundart::Falsch)
    Vorn(Artfelder("falsch", FSatz[b.paar].zu, FSatz[b.erwartet].zu), aus);
  else
    Vorn(b.aufZeichen ? 1 : 0, b.paar, aus);
  std::string t;
  FInnen.Kopf(b, t);
  Satz('T', t, aus);
}

// May come several times for one finding. The A record carries the raw bytes, as the filter hashes
// and escapes them itself; the T record carries them as the inner printer shows them.
void Basisdruck::Auszug(const char* p, size_t n, std::string& aus) const {
  Satz('A', p, n, aus);
  std::string t;
  FInnen.Auszug(p, n, t);
  Satz('T', t, aus);
}

void Basisdruck::Schluss(std::string& aus) const {
  std::string t;
  FInnen.Schluss(t);
  Satz('T', t, aus);
  Satz('E', "", 0, aus);
}

// No A record is written, which leaves the entry's excerpt empty, and E follows at once because
// Schluss is not needed here.
void Basisdruck::Offen(const Offenort& ort, std::string& aus) const {
  if (ort.art == Fundart::Ungeschlossen)
    Vorn(Artfelder("ungeschlossen", FSatz[ort.paar].auf, FSatz[ort.paar].zu), aus);
  else
    Vorn(2, ort.paar, aus);
  std::string t;
  FInnen.Offen(ort, t);
  Satz('T', t, aus);
  Satz('E', "", 0, aus);
}

Basisfilter::Basisfilter(Befundsenke& ziel, Basis* basis, bool sammeln, bool leise,
                         Auslagerung auslagerung)
    : FZiel(ziel),
      FBasis(basis),
      FSammeln(sammeln),
      FLeise(leise),
      FAuslagerung(std::move(auslagerung)) {}

Basisfilter::~Basisfilter() = default;

// Calls may cut the records anywhere. An incomplete record waits whole in FRest and is put before
// the next call's bytes, so FRest is either empty or starts with kSatz.
void Basisfilter::Anhaengen(const std::string& zeilen) {
  std::string neu;
  const std::string* text = &zeilen;
  if (!FRest.empty()) {
    FRest += zeilen;
    neu.swap(FRest);
    text = &neu;
  }
  const char* p = text->data();
  const size_t n = text->size();
  size_t i = 0;
  while (i < n) {
    if (p[i] != kSatz) {
      // Text outside the records: up to its line end.
      const void* lf = std::memchr(p + i, '\n', n - i);
      const size_t e = lf ? static_cast<size_t>(static_cast<const char*>(lf) - p) + 1 : n;
      Zeile(p + i, e - i);
      i = e;
      continue;
    }
    if (n - i < kSatzKopf) break;
    // Lowest byte first: 0x2C 0x01 0x00 0x00 gives 44 + 256 = 300. The cast to unsigned char keeps
    // bytes from 0x80 up from being sign-extended.
    size_t laenge = 0;
    for (int k = 0; k < 4; ++k)
      laenge |= static_cast<size_t>(static_cast<unsigned char>(p[i + 2 + k])) << (8 * k);
    // Subtracting cannot wrap, because the head was found complete just above.
    if (n - i - kSatzKopf < laenge) break;
    Satz(p[i + 1], p + i + kSatzKopf, laenge);
    i += kSatzKopf + laenge;
  }
  FRest.assign(p + i, n - i);
  if (!FAus.empty()) {
    FZiel.Anhaengen(FAus);
    FAus.clear();
  }
}

void Basisfilter::Zeile(const char* p, size_t n) {
  if (!FLeise) FAus.append(p, n);
}

void Basisfilter::Merken(const char* p, size_t n) {
  if (FLeise) return;
  FZeile.append(p, n);
  // Once a write or read has failed, FFehler stays set and later lines are held in memory only.
  if (FZeile.size() < kImSpeicher || !FAuslagerung || !FFehler.empty()) return;
  try {
    if (!FAusgelagert) FAusgelagert = FAuslagerung();
    FAusgelagert->Schreibe(FZeile.data(), FZeile.size());
    FZeile.clear();
  } catch (const EZkFehler& f) {
    // The rest stays in memory; the line may have lost bytes: an error.
    FFehler = f.Nachricht();
  }
}

// Keeps the order of the output: first what FAus already holds, then the part in the file, then
// the tail in FZeile, which goes into FAus and leaves at the end of Anhaengen.
void Basisfilter::Weitergeben() {
  if (FAusgelagert) {
    if (!FAus.empty()) FZiel.Anhaengen(FAus);
    // FAus serves as the read buffer here, which is why its text was sent on before and it is
    // cleared after the loop.
    FAus.assign(kImSpeicher, '\0');
    try {
      bool anfang = true;
      for (size_t n; (n = FAusgelagert->LiesAbAnfang(&FAus[0], FAus.size(), anfang)) > 0;) {
        anfang = false;
        FZiel.Anhaengen(FAus.substr(0, n));
      }
    } catch (const EZkFehler& f) {
      if (FFehler.empty()) FFehler = f.Nachricht();
    }
    FAus.clear();
    FAusgelagert.reset();
  }
  Zeile(FZeile.data(), FZeile.size());
}

void Basisfilter::Satz(char art, const char* p, size_t n) {
  switch (art) {
    case 'K':
      // A new finding begins, so all that is gathered for the entry starts afresh, the hash at its
      // initial value.
      FVorn.assign(p, n);
      FAuszug.clear();
      FZeile.clear();
      FAuszugBytes = 0;
      FHash = kBasisHashAnfang;
      break;
    case 'A':
      // Hash and size cover all bytes, while only the first 1027 are kept: with 1020 held and 100
      // arriving, 7 are added.
      FHash = BasisHash(FHash, p, n);
      FAuszugBytes += n;
      if (FAuszug.size() < basis::kAuszugHoechstens + 3)
        FAuszug.append(p, std::min(n, basis::kAuszugHoechstens + 3 - FAuszug.size()));
      break;
    case 'T':
      Merken(p, n);
      break;
    default: {  // 'E'
      std::string eintrag = FVorn + BasisAuszug(FAuszug, FAuszugBytes, FHash);
      // Must run before the entry is moved into FGesammelt. Each known finding uses up one entry;
      // without a baseline none is known.
      const bool bekannt = FBasis && FBasis->Nehmen(eintrag);
      if (FSammeln) FGesammelt.push_back(std::move(eintrag));
      if (!bekannt) {
        ++FGemeldet;
        Weitergeben();
      }
      // Also drops the waiting line of a known finding, in memory and in its file, so that nothing
      // of it reaches the next one.
      FZeile.clear();
      FAusgelagert.reset();
    }
  }
}

}  // namespace zk
