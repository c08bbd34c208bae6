// The inputs of the memory test (scripts/speicher.sh) and the logs the
// check must write for them, always the same bytes for the same arguments.
// Every input but one is a single line whose findings, columns and excerpts
// follow from its pattern alone, so the expected log is written here from the rule
// of the excerpt, not taken from a run of the program.
//
//   speicher eingabe ART BYTES DATEI   writes the input of about BYTES bytes
//   speicher log ART BYTES             writes the expected log to standard
//                                      output (nothing when the file is OK)
//
// ART (files without a mark are UTF-8 text, "16" is UTF-16 LE with mark):
//   pfeile, pfeile16   "> " repeated: every ">" a finding, five words each
//   liste              "x -> y, " repeated: a finding every 8 bytes
//   blanks, blanks16   blanks only: OK
//   blanksfund         blanks, then one ">" at the very end
//   wort               letters without a blank: OK
//   wortfund, wortfund16  letters, one ">" in the middle: the excerpt is
//                      the whole line
//   ungueltig          bytes 0xFF (never UTF-8, one U+FFFD each), every 16th
//                      an "a", one ">" in the middle
//   ungueltig16        the same with lone surrogates U+D800
//   wortfundfremd      the pair "«" "»": letters of one to four bytes (and
//                      two UTF-16 units), one "»" in the middle
//   ungueltigfremd     the same with invalid bytes among them: 0xFF and
//                      sequences cut off after one to three bytes (U+FFFD each)
//   zeilen             lines of 1 MiB: letters, then ">" and LF; one finding
//                      each, its excerpt the whole line (on many threads every
//                      thread may check such a line at once)
//
// The log is UTF-8 with a byte-order mark and CR LF, as on Linux.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void Abbruch(const char* was) {
  std::perror(was);
  std::exit(1);
}

// Buffered output to a file or standard output.
class Ausgabe {
 public:
  explicit Ausgabe(FILE* f) : FDatei(f) {}
  ~Ausgabe() {
    Leeren();
    if (FDatei != stdout && std::fclose(FDatei) != 0) Abbruch("schliessen");
    if (FDatei == stdout && std::fflush(stdout) != 0) Abbruch("schreiben");
  }
  void Byte(char c) {
    if (FLaenge == sizeof FPuffer) Leeren();
    FPuffer[FLaenge++] = c;
  }
  void Text(const char* s, size_t n) {
    if (sizeof FPuffer - FLaenge < n) Leeren();
    if (n > sizeof FPuffer) {
      if (std::fwrite(s, 1, n, FDatei) != n) Abbruch("schreiben");
      return;
    }
    std::memcpy(FPuffer + FLaenge, s, n);
    FLaenge += n;
  }
  void Text(const std::string& s) { Text(s.data(), s.size()); }
  // A code unit as UTF-16 LE.
  void Einheit16(uint16_t u) {
    Byte(static_cast<char>(u & 0xFF));
    Byte(static_cast<char>(u >> 8));
  }
  void Leeren() {
    if (FLaenge && std::fwrite(FPuffer, 1, FLaenge, FDatei) != FLaenge) Abbruch("schreiben");
    FLaenge = 0;
  }

 private:
  FILE* FDatei;
  char FPuffer[1 << 20];
  size_t FLaenge = 0;
};

// Decimal digits with "." between groups of three.
std::string Punkte(uint64_t n) {
  std::string s = std::to_string(n);
  for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<size_t>(i), ".");
  return s;
}

const char kBom[] = "\xEF\xBB\xBF";
const char kVorFund[] = ": \">\" statt \"<\" gefunden: \"";
const char kVorFundFremd[] = ": \"\xC2\xBB\" statt \"\xC2\xAB\" gefunden: \"";

// The start of a finding's log line in line 1, up to the excerpt.
void Anfang(Ausgabe& a, uint64_t spalte, const char* vorFund = kVorFund) {
  a.Text("Zeile 1, Spalte ", 16);
  a.Text(Punkte(spalte));
  a.Text(vorFund, std::strlen(vorFund));
}
void Ende(Ausgabe& a) { a.Text("\"\r\n", 3); }

// ---- Lines of kZeile bytes: letters, ">", LF.
constexpr uint64_t kZeile = 1u << 20;

void ZeilenEingabe(Ausgabe& a, uint64_t zeilen) {
  const std::string zeile = std::string(kZeile - 2, 'k') + ">\n";
  for (uint64_t j = 0; j < zeilen; ++j) a.Text(zeile);
}

void ZeilenLog(Ausgabe& a, uint64_t zeilen) {
  if (zeilen == 0) return;
  a.Text(kBom, 3);
  const std::string auszug = std::string(kZeile - 2, 'k') + ">";
  for (uint64_t j = 1; j <= zeilen; ++j) {
    a.Text("Zeile ", 6);
    a.Text(Punkte(j));
    a.Text(", Spalte ", 9);
    a.Text(Punkte(kZeile - 1));
    a.Text(kVorFund, std::strlen(kVorFund));
    a.Text(auszug);
    Ende(a);
  }
}

// ---- "> " repeated: n pairs, every ">" (column 2j-1 for the j-th) a finding.
// Each ">" starts its word, so the excerpt starts two words before it and
// holds up to five words, fewer at the end of the line.
void PfeileLog(Ausgabe& a, uint64_t n) {
  if (n == 0) return;
  a.Text(kBom, 3);
  static const char kFuenf[] = "> > > > >";
  for (uint64_t j = 1; j <= n; ++j) {
    Anfang(a, 2 * j - 1);
    const uint64_t von = j > 2 ? j - 2 : 1;
    const uint64_t worte = n - von + 1 < 5 ? n - von + 1 : 5;
    a.Text(kFuenf, 2 * worte - 1);
    Ende(a);
  }
}

// ---- "x -> y, " repeated m times: words "x", "->", "y,"; the ">" of the
// k-th group (0-based) is in column 8k+4, inside the word "->", so the
// excerpt starts with the "x" before it.
void ListeLog(Ausgabe& a, uint64_t m) {
  if (m == 0) return;
  a.Text(kBom, 3);
  static const char* const kWort[] = {"x", "->", "y,"};
  const uint64_t alle = 3 * m;
  for (uint64_t k = 0; k < m; ++k) {
    Anfang(a, 8 * k + 4);
    const uint64_t von = 3 * k;  // 0-based index of the first word
    for (uint64_t w = von; w < von + 5 && w < alle; ++w) {
      if (w > von) a.Byte(' ');
      a.Text(kWort[w % 3], std::strlen(kWort[w % 3]));
    }
    Ende(a);
  }
}

// ---- one word of n units with one ">" at index `mitte` (none when mitte
// is n): a single word, so the excerpt is the whole line. Unit i depends on
// i modulo the period of its kind only.
enum class Wortart { Buchstaben, Ungueltig8, Ungueltig16, Fremd, FremdUngueltig };

// The letters of the kinds beyond ASCII, as in the file: each followed by
// one that no sequence continues into, so an invalid one is one U+FFFD.
const char* const kFremd[] = {"a", "\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                              "\xC3\x9F", "z", "\xE2\x86\x92", "\xE4\xB8\xAD"};
const char* const kFremdUngueltig[] = {"a", "\xE2\x82", "\xC3\xA4", "\xF0\x9F\x98",
                                       "\xE2\x82\xAC", "\xFF", "\xF0\x9F\x98\x80", "\xC3",
                                       "z", "\xC0", "\xE4\xB8\xAD", "\x80"};

uint64_t Periode(Wortart art) {
  switch (art) {
    case Wortart::Buchstaben: return 26;
    case Wortart::Fremd: return 8;
    case Wortart::FremdUngueltig: return 12;
    default: return 16;
  }
}

// The letters of a kind beyond ASCII, in the file and in the log.
std::string Fremdeinheit(Wortart art, uint64_t i, bool imLog) {
  if (art == Wortart::Fremd) return kFremd[i % 8];
  const char* e = kFremdUngueltig[i % 12];
  const bool gut = i % 12 == 0 || i % 12 == 2 || i % 12 == 4 || i % 12 == 6 || i % 12 == 8 ||
                   i % 12 == 10;
  return imLog && !gut ? "\xEF\xBF\xBD" : e;
}

// The UTF-16 code units of unit i of a kind (its column width).
uint64_t Breite16(Wortart art, uint64_t i) {
  const bool astral = (art == Wortart::Fremd && i % 8 == 3) ||
                      (art == Wortart::FremdUngueltig && i % 12 == 6);
  return astral ? 2 : 1;
}

// Unit i (not the ">") as it stands in the file.
std::string Eingabeeinheit(Wortart art, bool utf16, uint64_t i) {
  if (art == Wortart::Fremd || art == Wortart::FremdUngueltig) return Fremdeinheit(art, i, false);
  uint16_t u;
  if (art == Wortart::Buchstaben)
    u = static_cast<uint16_t>('a' + i % 26);
  else if (i % 16 == 0)
    u = 'a';
  else
    u = art == Wortart::Ungueltig16 ? 0xD800 : 0xFF;  // 0xFF: the byte itself
  if (!utf16) return std::string(1, static_cast<char>(u));
  return {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}

// Unit i (not the ">") as it stands in the log: a lone surrogate and an
// invalid byte are both written as U+FFFD.
std::string Logeinheit(Wortart art, uint64_t i) {
  if (art == Wortart::Fremd || art == Wortart::FremdUngueltig) return Fremdeinheit(art, i, true);
  if (art == Wortart::Buchstaben) return std::string(1, static_cast<char>('a' + i % 26));
  return i % 16 == 0 ? "a" : "\xEF\xBF\xBD";
}

// Units 0 to n-1 by `einheit`, the ">" (as `pfeil`) at `mitte`; whole
// periods at a time where the ">" is not.
template <typename F>
void Wort(Ausgabe& a, uint64_t n, uint64_t mitte, uint64_t periode, const std::string& pfeil,
          F einheit) {
  std::string block;
  const uint64_t blockEinheiten = periode * 4096;
  for (uint64_t i = 0; i < blockEinheiten; ++i) block += einheit(i);
  for (uint64_t i = 0; i < n;) {
    if (i % periode == 0 && n - i >= blockEinheiten && (mitte < i || mitte >= i + blockEinheiten)) {
      a.Text(block);
      i += blockEinheiten;
      continue;
    }
    a.Text(i == mitte ? pfeil : einheit(i));
    ++i;
  }
}

bool IstFremd(Wortart art) { return art == Wortart::Fremd || art == Wortart::FremdUngueltig; }

void WortLog(Ausgabe& a, Wortart art, uint64_t n, uint64_t mitte) {
  a.Text(kBom, 3);
  // The column: the UTF-16 units before the finding, whole periods at once.
  const uint64_t periode = Periode(art);
  uint64_t proPeriode = 0, spalte = 1;
  for (uint64_t i = 0; i < periode; ++i) proPeriode += Breite16(art, i);
  spalte += mitte / periode * proPeriode;
  for (uint64_t i = mitte / periode * periode; i < mitte; ++i) spalte += Breite16(art, i);
  Anfang(a, spalte, IstFremd(art) ? kVorFundFremd : kVorFund);
  Wort(a, n, mitte, periode, IstFremd(art) ? "\xC2\xBB" : ">",
       [art](uint64_t i) { return Logeinheit(art, i); });
  Ende(a);
}

void WortEingabe(Ausgabe& a, Wortart art, bool utf16, uint64_t n, uint64_t mitte) {
  if (utf16) a.Text("\xFF\xFE", 2);
  Wort(a, n, mitte, Periode(art),
       utf16 ? std::string(">\0", 2) : IstFremd(art) ? std::string("\xC2\xBB") : std::string(">"),
       [art, utf16](uint64_t i) { return Eingabeeinheit(art, utf16, i); });
}

// The same text repeated: `muster` (ASCII) k times, as UTF-8 or UTF-16 LE.
void Wiederhole(Ausgabe& a, const std::string& muster, uint64_t k, bool utf16) {
  if (utf16) a.Text("\xFF\xFE", 2);
  std::string block;
  for (char c : muster) {
    if (utf16) {
      block += c;
      block += '\0';
    } else {
      block += c;
    }
  }
  std::string gross;
  const uint64_t proBlock = (64u << 10) / block.size() + 1;
  for (uint64_t i = 0; i < proBlock; ++i) gross += block;
  for (; k >= proBlock; k -= proBlock) a.Text(gross);
  for (; k > 0; --k) a.Text(block);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || (std::strcmp(argv[1], "eingabe") == 0 && argc != 5) ||
      (std::strcmp(argv[1], "log") == 0 && argc != 4)) {
    std::fprintf(stderr, "speicher eingabe ART BYTES DATEI | speicher log ART BYTES\n");
    return 2;
  }
  const bool eingabe = std::strcmp(argv[1], "eingabe") == 0;
  const std::string art = argv[2];
  const uint64_t bytes = std::strtoull(argv[3], nullptr, 10);
  const bool utf16 = art.size() > 2 && art.compare(art.size() - 2, 2, "16") == 0;
  const std::string grund = utf16 ? art.substr(0, art.size() - 2) : art;
  // Units of the line: a UTF-16 file holds its mark and two bytes a unit.
  uint64_t n = utf16 ? (bytes > 2 ? (bytes - 2) / 2 : 0) : bytes;

  FILE* f = eingabe ? std::fopen(argv[4], "wb") : stdout;
  if (!f) Abbruch(argv[4]);
  Ausgabe a(f);
  if (grund == "pfeile") {
    if (eingabe)
      Wiederhole(a, "> ", n / 2, utf16);
    else
      PfeileLog(a, n / 2);
  } else if (grund == "liste" && !utf16) {
    if (eingabe)
      Wiederhole(a, "x -> y, ", n / 8, false);
    else
      ListeLog(a, n / 8);
  } else if (grund == "zeilen" && !utf16) {
    if (eingabe)
      ZeilenEingabe(a, n / kZeile);
    else
      ZeilenLog(a, n / kZeile);
  } else if (grund == "blanks") {
    if (eingabe) Wiederhole(a, " ", n, utf16);
  } else if (grund == "blanksfund" && !utf16) {
    if (eingabe) {
      Wiederhole(a, " ", n - 1, false);
      a.Byte('>');
    } else {
      a.Text(kBom, 3);
      Anfang(a, n);
      a.Byte('>');
      Ende(a);
    }
  } else if (grund == "wort" || grund == "wortfund" || grund == "ungueltig" ||
             ((grund == "wortfundfremd" || grund == "ungueltigfremd") && !utf16)) {
    // Units of the kinds beyond ASCII: about BYTES bytes of the file.
    const Wortart wa = grund == "wortfundfremd"    ? Wortart::Fremd
                       : grund == "ungueltigfremd" ? Wortart::FremdUngueltig
                       : grund != "ungueltig"      ? Wortart::Buchstaben
                       : utf16                     ? Wortart::Ungueltig16
                                                   : Wortart::Ungueltig8;
    if (IstFremd(wa)) {
      uint64_t proPeriode = 0;
      for (uint64_t i = 0; i < Periode(wa); ++i) proPeriode += Fremdeinheit(wa, i, false).size();
      n = (bytes + proPeriode - 1) / proPeriode * Periode(wa);
    }
    const uint64_t mitte = grund == "wort" ? n : n / 2;  // n: no ">"
    if (eingabe)
      WortEingabe(a, wa, utf16, n, mitte);
    else if (mitte < n)
      WortLog(a, wa, n, mitte);
  } else {
    std::fprintf(stderr, "unbekannte Art: %s\n", art.c_str());
    return 2;
  }
  return 0;
}
