// Writes the test files of the benchmark, always the same bytes for the same
// arguments.
//
//   korpus markup   DATEI MiB   markup-like ASCII text, LF, a few hundred findings
//   markup8         DATEI MiB   the same words with German letters, UTF-8 with mark
//   markup16        DATEI MiB   the same as UTF-16 LE with mark, CR LF
//   dicht           DATEI MiB   "a -> b" lists: a finding about every 20 bytes
//   langzeile       DATEI MiB   one line, a blank every 8 to 24 KiB, 12 findings
//   riesig          DATEI MiB   one line of words, 5 findings after 4 GiB
//   viele           ORDNER N    N files of markup of 1 to 10 KB (f000001.txt ...), a
//                               finding in every tenth
//   vieledicht      ORDNER N    N files of 1 to 10 KB (f000001.txt ...): markup lines
//                               and "a -> b" lists, about 115 findings a file
//   satz            DATEI MiB   prose, LF, lines of at most 78 bytes: remarks in
//                               "()", "[]" and "{}" nested up to three deep, each
//                               kind inside the others only; about every 500th
//                               sentence a "(" inside a "(" (findings of "()" alone)
//   kette           DATEI MiB   "([" over and over, no line end: every character
//                               opens a pair
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

uint64_t zustand = 0x9E3779B97F4A7C15ull;
uint32_t Zufall(uint32_t n) {
  zustand ^= zustand << 13;
  zustand ^= zustand >> 7;
  zustand ^= zustand << 17;
  return static_cast<uint32_t>((zustand >> 16) % n);
}

// The same words twice: as ASCII and with German letters.
const char* const kAscii[] = {
    "Strasse", "Groesse", "ueber",   "Aepfel",  "schoen",   "Uebung",  "Mass",     "Oel",
    "fuer",    "waehrend", "Baeume", "Tuer",    "Koenig",   "Muehle",  "Fluss",    "heiss",
    "Haende",  "Maerz",   "Buero",   "Gruesse", "Kaese",    "Loewe",   "Zuege",    "Faehre",
    "und",     "oder",    "der",     "die",     "das",      "Datei",   "Zeile",    "Wert",
    "Liste",   "Eintrag", "Seite",   "Kapitel", "Abschnitt", "Tabelle", "Spalte",  "Bild",
    "Text",    "Name",    "Nummer",  "Ort",     "Zeit",     "Jahr",    "Tag",      "Kunde",
    "Auftrag", "Preis",   "Menge",   "Artikel", "Lager",    "Bestand", "Lieferung", "Rechnung",
    "Betrag",  "Summe",   "Konto",   "Datum",   "Uhrzeit",  "Anfang",  "Ende",     "Mitte"};
const char* const kDeutsch[] = {
    "Straße", "Größe",   "über",    "Äpfel",   "schön",    "Übung",   "Maß",      "Öl",
    "für",    "während", "Bäume",   "Tür",     "König",    "Mühle",   "Fluss",    "heiß",
    "Hände",  "März",    "Büro",    "Grüße",   "Käse",     "Löwe",    "Züge",     "Fähre",
    "und",    "oder",    "der",     "die",     "das",      "Datei",   "Zeile",    "Wert",
    "Liste",  "Eintrag", "Seite",   "Kapitel", "Abschnitt", "Tabelle", "Spalte",  "Bild",
    "Text",   "Name",    "Nummer",  "Ort",     "Zeit",     "Jahr",    "Tag",      "Kunde",
    "Auftrag", "Preis",  "Menge",   "Artikel", "Lager",    "Bestand", "Lieferung", "Rechnung",
    "Betrag", "Summe",   "Konto",   "Datum",   "Uhrzeit",  "Anfang",  "Ende",     "Mitte"};
const char* const kTags[] = {"p", "b", "i", "em", "span", "td", "li", "a", "h2", "div"};

class Ausgabe {
 public:
  explicit Ausgabe(const char* name) : FDatei(std::fopen(name, "wb")) {
    if (!FDatei) {
      std::perror(name);
      std::exit(1);
    }
  }
  void Schreibe(const std::string& s) {
    if (std::fwrite(s.data(), 1, s.size(), FDatei) != s.size()) Fehler();
    FGeschrieben += s.size();
  }
  uint64_t Geschrieben() const { return FGeschrieben; }
  void Schliessen() {
    if (std::fclose(FDatei) != 0) Fehler();
  }

 private:
  [[noreturn]] void Fehler() {
    std::perror("schreiben");
    std::exit(1);
  }
  FILE* FDatei;
  uint64_t FGeschrieben = 0;
};

// UTF-8 (well-formed) to UTF-16 LE.
std::string Utf16LE(const std::string& s) {
  std::string aus;
  aus.reserve(s.size() * 2);
  for (size_t i = 0; i < s.size();) {
    uint8_t b = static_cast<uint8_t>(s[i]);
    uint32_t cp;
    size_t l;
    if (b < 0x80) cp = b, l = 1;
    else if (b < 0xE0) cp = b & 0x1F, l = 2;
    else if (b < 0xF0) cp = b & 0x0F, l = 3;
    else cp = b & 0x07, l = 4;
    for (size_t k = 1; k < l; ++k) cp = (cp << 6) | (static_cast<uint8_t>(s[i + k]) & 0x3F);
    i += l;
    auto einheit = [&](uint32_t u) {
      aus += static_cast<char>(u & 0xFF);
      aus += static_cast<char>(u >> 8);
    };
    if (cp >= 0x10000) {
      einheit(0xD800 + ((cp - 0x10000) >> 10));
      einheit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      einheit(cp);
    }
  }
  return aus;
}

std::string Woerter(const char* const* wort, int n) {
  std::string s;
  for (int k = 0; k < n; ++k) {
    if (k) s += ' ';
    s += wort[Zufall(64)];
  }
  return s;
}

// One line of markup; now and then a stray character is a finding.
std::string Markupzeile(const char* const* wort, bool fund) {
  std::string z;
  switch (Zufall(6)) {
    case 0: {
      const char* t = kTags[Zufall(10)];
      z = std::string("<") + t + ">" + Woerter(wort, 2 + Zufall(9)) + "</" + t + ">";
      break;
    }
    case 1:
      z = "  <a href=\"/seite/" + std::to_string(Zufall(100000)) + ".html\">" +
          Woerter(wort, 1 + Zufall(4)) + "</a>";
      break;
    case 2:
      z = "<li class=\"eintrag\">" + Woerter(wort, 2 + Zufall(5)) + " <b>" + Woerter(wort, 1) +
          "</b> " + Woerter(wort, 1 + Zufall(5)) + "</li>";
      break;
    case 3:
      z = Woerter(wort, 4 + Zufall(10));  // plain text
      break;
    case 4:
      z = "    <td>" + std::to_string(Zufall(1000000)) + "</td><td>" + Woerter(wort, 1) +
          "</td>";
      break;
    default:  // a tag whose attributes go on in the next line
      z = "<img src=\"bild" + std::to_string(Zufall(1000)) + ".png\"\n     alt=\"" +
          Woerter(wort, 1 + Zufall(3)) + "\">";
      break;
  }
  if (fund) {
    size_t stelle = z.find(' ');
    if (stelle == std::string::npos) stelle = z.size();
    z.insert(stelle, Zufall(2) ? " > " : " <");
  }
  return z;
}

void Markup(const char* name, uint64_t groesse, int art) {
  Ausgabe aus(name);
  const char* const* wort = art == 0 ? kAscii : kDeutsch;
  const char* ende = art == 2 ? "\r\n" : "\n";
  if (art == 1) aus.Schreibe("\xEF\xBB\xBF");
  if (art == 2) aus.Schreibe("\xFF\xFE");
  uint64_t naechsterFund = 1u << 20;
  std::string stueck;
  while (aus.Geschrieben() < groesse) {
    stueck.clear();
    while (stueck.size() < (1u << 16)) {
      bool fund = aus.Geschrieben() + stueck.size() >= naechsterFund;
      if (fund) naechsterFund += (2u << 20) + Zufall(4u << 20);
      stueck += Markupzeile(wort, fund);
      stueck += ende;
    }
    if (art == 2) {
      std::string s;
      for (size_t i = 0; i < stueck.size(); ++i) {
        if (stueck[i] == '\n' && (i == 0 || stueck[i - 1] != '\r')) s += '\r';
        s += stueck[i];
      }
      stueck = Utf16LE(s);
    }
    aus.Schreibe(stueck);
  }
  aus.Schliessen();
}

// Lists of arrows: every "->" is a closing character without an opening one.
// A line of one to `hoechstens` "a -> b" items, each a finding.
void Listenzeile(std::string& text, uint32_t hoechstens) {
  const uint32_t n = 1 + Zufall(hoechstens);
  for (uint32_t k = 0; k < n; ++k) {
    if (k) text += ", ";
    text += kAscii[24 + Zufall(40)];
    if (Zufall(2)) {
      text += ' ';
      text += kAscii[24 + Zufall(40)];
    }
    text += " -> ";
    text += std::to_string(100000 + Zufall(900000));
  }
  text += '\n';
}

void Dicht(const char* name, uint64_t groesse) {
  Ausgabe aus(name);
  std::string stueck;
  while (aus.Geschrieben() < groesse) {
    stueck.clear();
    while (stueck.size() < (1u << 16)) Listenzeile(stueck, 5);
    aus.Schreibe(stueck);
  }
  aus.Schliessen();
}

// One long line of tags without blanks, a blank every 8 to 24 KiB; twelve
// stray ">" spread over the line.
void Langzeile(const char* name, uint64_t groesse) {
  Ausgabe aus(name);
  std::string stueck;
  uint64_t naechsterBlank = 8u << 10, naechsterFund = groesse / 13;
  while (aus.Geschrieben() < groesse) {
    stueck.clear();
    while (stueck.size() < (1u << 16)) {
      uint64_t pos = aus.Geschrieben() + stueck.size();
      const char* t = kTags[Zufall(10)];
      stueck += std::string("<") + t + ">" + kAscii[Zufall(64)] + "</" + t + ">";
      if (pos >= naechsterBlank) {
        stueck += ' ';
        naechsterBlank = pos + (8u << 10) + Zufall(16u << 10);
      }
      if (pos >= naechsterFund) {
        stueck += '>';
        naechsterFund += groesse / 13;
      }
    }
    aus.Schreibe(stueck);
  }
  aus.Schreibe("\n");
  aus.Schliessen();
}

// One line of words and tags beyond 4 GiB; five stray ">" after the 4 GiB
// mark, so that their columns need more than 32 bits.
void Riesig(const char* name, uint64_t groesse) {
  Ausgabe aus(name);
  std::string stueck;
  const uint64_t vierGiB = 4ull << 30;
  uint64_t naechsterFund = vierGiB + (64u << 20);
  while (aus.Geschrieben() < groesse) {
    stueck.clear();
    while (stueck.size() < (1u << 16)) {
      uint64_t pos = aus.Geschrieben() + stueck.size();
      const char* t = kTags[Zufall(10)];
      stueck += std::string("<") + t + ">" + Woerter(kAscii, 1 + Zufall(4)) + "</" + t + "> ";
      stueck += Woerter(kAscii, 1 + Zufall(6)) + " ";
      if (pos >= naechsterFund) {
        stueck += "> ";
        naechsterFund += 200u << 20;
      }
    }
    aus.Schreibe(stueck);
  }
  aus.Schreibe("\n");
  aus.Schliessen();
}

// Many small files, as a source tree or a folder of documents has them.
// N files of 1 to 10 KB, f000001.txt ...: `fuellen(i, groesse, text)`
// writes at least `groesse` bytes of file i.
template <class Fuellen>
void Kleine(const char* ordner, uint64_t anzahl, Fuellen fuellen) {
  for (uint64_t i = 1; i <= anzahl; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "/f%06llu.txt", static_cast<unsigned long long>(i));
    Ausgabe aus((std::string(ordner) + name).c_str());
    const uint64_t groesse = 1000 + Zufall(9001);
    std::string text;
    fuellen(i, groesse, text);
    aus.Schreibe(text);
    aus.Schliessen();
  }
}

void Viele(const char* ordner, uint64_t anzahl) {
  Kleine(ordner, anzahl, [](uint64_t i, uint64_t groesse, std::string& text) {
    const uint64_t fund = i % 10 == 0 ? Zufall(static_cast<uint32_t>(groesse)) : ~uint64_t{0};
    while (text.size() < groesse) {
      text += Markupzeile(kAscii, text.size() <= fund && fund < text.size() + 80);
      text += '\n';
    }
  });
}

void VieleDicht(const char* ordner, uint64_t anzahl) {
  Kleine(ordner, anzahl, [](uint64_t, uint64_t groesse, std::string& text) {
    while (text.size() < groesse) {
      if (Zufall(2)) {
        text += Markupzeile(kAscii, false);
        text += '\n';
      } else {
        Listenzeile(text, 3);
      }
    }
  });
}

// Prose with remarks in brackets. A remark takes a kind that is not open
// around it (a bitmask of "()", "[]", "{}"), and now and then holds another
// one; so each kind nests only in the others, up to three deep.
const char* const kAuf = "([{";
const char* const kZu = ")]}";

void Einschub(std::string& s, unsigned offen) {
  unsigned frei[3], n = 0;
  for (unsigned k = 0; k < 3; ++k)
    if (!(offen & (1u << k))) frei[n++] = k;
  if (n == 0) return;
  const unsigned k = frei[Zufall(n)];
  s += kAuf[k];
  s += Woerter(kAscii, 1 + Zufall(4));
  if (Zufall(3) == 0) {
    s += ' ';
    Einschub(s, offen | (1u << k));
  }
  if (Zufall(2)) {
    s += ' ';
    s += Woerter(kAscii, 1 + Zufall(3));
  }
  s += kZu[k];
}

// One sentence: words, maybe a remark or two; about every 500th has a "("
// right inside another "(", as in "(siehe (auch) dort)".
void Satz(std::string& s) {
  const uint32_t n = 5 + Zufall(12);
  for (uint32_t k = 0; k < n; ++k) {
    if (k) s += ' ';
    s += kAscii[Zufall(64)];
    if (k + 1 < n && Zufall(8) == 0) {
      s += ' ';
      if (Zufall(500) == 0) {
        s += "(siehe " + Woerter(kAscii, 1 + Zufall(2)) + " (" + Woerter(kAscii, 1 + Zufall(3)) +
             ") " + Woerter(kAscii, 1) + ")";
      } else {
        Einschub(s, 0);
      }
    }
  }
  s += Zufall(5) ? ". " : "? ";
}

// Paragraphs of three to eight sentences, broken at the last blank before
// 78 bytes, a blank line between them.
void Prosa(const char* name, uint64_t groesse) {
  Ausgabe aus(name);
  std::string absatz, stueck;
  while (aus.Geschrieben() < groesse) {
    stueck.clear();
    while (stueck.size() < (1u << 16)) {
      absatz.clear();
      for (uint32_t k = 3 + Zufall(6); k > 0; --k) Satz(absatz);
      absatz.pop_back();
      size_t zeile = 0;
      while (absatz.size() - zeile > 78) {
        size_t blank = absatz.rfind(' ', zeile + 78);
        if (blank == std::string::npos || blank < zeile) blank = absatz.find(' ', zeile);
        if (blank == std::string::npos) break;
        stueck.append(absatz, zeile, blank - zeile);
        stueck += '\n';
        zeile = blank + 1;
      }
      stueck.append(absatz, zeile, std::string::npos);
      stueck += "\n\n";
    }
    aus.Schreibe(stueck);
  }
  aus.Schliessen();
}

// "([" repeated to the size, without a line end.
void Kette(const char* name, uint64_t groesse) {
  Ausgabe aus(name);
  std::string stueck;
  for (size_t k = 0; k < (1u << 15); ++k) stueck += "([";
  while (aus.Geschrieben() + stueck.size() <= groesse) aus.Schreibe(stueck);
  if (aus.Geschrieben() < groesse) aus.Schreibe(stueck.substr(0, groesse - aus.Geschrieben()));
  aus.Schliessen();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "korpus ART DATEI MiB\n");
    return 2;
  }
  std::string art = argv[1];
  uint64_t groesse = std::strtoull(argv[3], nullptr, 10) << 20;
  if (art == "viele") Viele(argv[2], std::strtoull(argv[3], nullptr, 10));
  else if (art == "vieledicht") VieleDicht(argv[2], std::strtoull(argv[3], nullptr, 10));
  else if (art == "markup") Markup(argv[2], groesse, 0);
  else if (art == "markup8") Markup(argv[2], groesse, 1);
  else if (art == "markup16") Markup(argv[2], groesse, 2);
  else if (art == "dicht") Dicht(argv[2], groesse);
  else if (art == "langzeile") Langzeile(argv[2], groesse);
  else if (art == "riesig") Riesig(argv[2], groesse);
  else if (art == "satz") Prosa(argv[2], groesse);
  else if (art == "kette") Kette(argv[2], groesse);
  else {
    std::fprintf(stderr, "unbekannte Art %s\n", argv[1]);
    return 2;
  }
  return 0;
}
