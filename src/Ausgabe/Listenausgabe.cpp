#include "Listenausgabe.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "../ZkUtils/ZkFehler.h"
#include "../ZkUtils/ZkSprache.h"
#include "Basis.h"
#include "Meldungen.h"
#include "Satzdruck.h"

namespace zk {

namespace {

const char kHex[] = "0123456789abcdef";
const char kHexGross[] = "0123456789ABCDEF";

void Dezimal(uint64_t n, std::string& aus) {
  char z[20];
  aus.append(z, DezimalAscii(n, z));
}

}  // namespace

namespace {

// A name piece by piece: `zeichen` gets the UTF-8 of each character,
// `byte` each byte that is not part of valid UTF-8 (held as U+DC80 to
// U+DCFF, AusBytesVerlustfrei).
template <class Zeichen, class Byte>
void Namensweise(const Text& name, Zeichen zeichen, Byte byte) {
  std::string s;
  for (size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    if (c >= 0xDC80 && c <= 0xDCFF && !(i > 0 && name[i - 1] >= 0xD800 && name[i - 1] <= 0xDBFF)) {
      byte(static_cast<unsigned char>(c & 0xFF));
      continue;
    }
    const size_t n = (c >= 0xD800 && c <= 0xDBFF && i + 1 < name.size()) ? 2 : 1;
    s.clear();
    AnhaengenUtf8(name.data() + i, n, s);
    i += n - 1;
    zeichen(s);
  }
}

void JsonNameAnhaengen(const Text& name, std::string& aus) {
  Namensweise(
      name, [&](const std::string& s) { JsonText(s.data(), s.size(), aus); },
      [&](unsigned char b) {
        aus += "\\udc";
        aus += kHex[b >> 4];
        aus += kHex[b & 0xF];
      });
}

void SarifUriAnhaengen(const std::string& bytes, std::string& aus) {
  if (!bytes.empty() && bytes[0] == '/') aus += "file://";
  for (const char z : bytes) {
    const unsigned char c = static_cast<unsigned char>(z);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
        std::strchr("-._~/", c)) {
      aus += z;
    } else {
      aus += '%';
      aus += kHexGross[c >> 4];
      aus += kHexGross[c & 0xF];
    }
  }
}

}  // namespace

std::string JsonName(const Text& name) {
  std::string aus;
  JsonNameAnhaengen(name, aus);
  return aus;
}

std::string SarifUri(const Text& name) {
  std::string aus;
  SarifUriAnhaengen(NachBytesVerlustfrei(name), aus);
  return aus;
}

void XmlText(const char* p, size_t n, std::string& aus) {
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    switch (c) {
      case '&': aus += "&amp;"; continue;
      case '<': aus += "&lt;"; continue;
      case '>': aus += "&gt;"; continue;
      case '"': aus += "&quot;"; continue;
      case '\'': aus += "&apos;"; continue;
      case '\t': aus += "&#9;"; continue;
      case '\n': aus += "&#10;"; continue;
      case '\r': aus += "&#13;"; continue;
      default: break;
    }
    if (c < 0x20) {  // its picture, U+2400 + c
      aus += "\xE2\x90";
      aus += static_cast<char>(0x80 + c);
    } else if (c == 0xEF && i + 2 < n && p[i + 1] == '\xBF' && (p[i + 2] == '\xBE' || p[i + 2] == '\xBF')) {
      aus += "\xEF\xBF\xBD";
      i += 2;
    } else {
      aus += static_cast<char>(c);
    }
  }
}

std::string XmlName(const Text& name) {
  std::string aus;
  Namensweise(
      name, [&](const std::string& s) { XmlText(s.data(), s.size(), aus); },
      [&](unsigned char) { aus += "\xEF\xBF\xBD"; });
  return aus;
}

void JsonText(const char* p, size_t n, std::string& aus) {
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (c == '"' || c == '\\') {
      aus += '\\';
      aus += static_cast<char>(c);
    } else if (c == '\t') {
      aus += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      aus += "\\u00";
      aus += kHex[c >> 4];
      aus += kHex[c & 0xF];
    } else {
      aus += static_cast<char>(c);
    }
  }
}

void GithubDaten(const char* p, size_t n, std::string& aus) {
  for (size_t i = 0; i < n; ++i) {
    switch (p[i]) {
      case '%': aus += "%25"; break;
      case '\r': aus += "%0D"; break;
      case '\n': aus += "%0A"; break;
      default: aus += p[i];
    }
  }
}

void GithubEigenschaft(const char* p, size_t n, std::string& aus) {
  for (size_t i = 0; i < n; ++i) {
    switch (p[i]) {
      case ':': aus += "%3A"; break;
      case ',': aus += "%2C"; break;
      default: GithubDaten(p + i, 1, aus);
    }
  }
}

namespace {

// What the formats share: the pair characters and the messages in UTF-8,
// in the language of the messages (Ue), looked up once for the call.
class Grunddruck : public Listendruck {
 public:
  Grunddruck(char16_t auf, char16_t zu) {
    AnhaengenUtf8(&auf, 1, FAuf);
    AnhaengenUtf8(&zu, 1, FZu);
    // A character out of turn is a text with the excerpt as its third "%s":
    // what comes before it goes before the excerpt (FMitte), the rest after
    // it (FNach); without the excerpt, FMeldung.
    const Text vorlage = Ue("\"%s\" statt \"%s\" gefunden: \"%s\"");
    size_t stelle = vorlage.find(u"%s");
    for (int k = 1; k < 3 && stelle != Text::npos; ++k) stelle = vorlage.find(u"%s", stelle + 2);
    const Text vor = vorlage.substr(0, stelle);
    const Text ohne = Ue("\"%s\" statt \"%s\" gefunden");
    for (int k = 0; k < 2; ++k) {
      const Text gefunden(1, k ? auf : zu), erwartet(1, k ? zu : auf);
      FMitte[k] = NachUtf8(Formatiere(vor, {gefunden, erwartet}));
      FMeldung[k] = NachUtf8(Formatiere(ohne, {gefunden, erwartet}));
    }
    if (stelle != Text::npos) FNach = NachUtf8(vorlage.substr(stelle + 2));
    FEnde = NachUtf8(Formatiere(Ue("\"%s\" am Ende gefunden ohne abschließendes \"%s\"!"),
                                {Text(1, auf), Text(1, zu)}));
  }

 protected:
  std::string FAuf, FZu;    // the characters
  std::string FMeldung[2];  // '">" statt "<" gefunden' of a closing [0] and an opening [1] one found
  std::string FMitte[2];    // the same and ': "', before the excerpt
  std::string FNach;        // '"' after it
  std::string FEnde;        // '"<" am Ende gefunden ohne abschließendes ">"!'
};

// The decimal digits of n at q (room for 20); returns the place after them.
char* Dezimal(uint64_t n, char* q) {
  size_t l = 1;
  for (uint64_t g = 10; l < 20 && n >= g; g *= 10) ++l;
  for (size_t i = l; i-- > 0; n /= 10) q[i] = static_cast<char>('0' + n % 10);
  return q + l;
}

// The line of a finding: the file's text (its Name, up to the line), then
// fixed texts around its line, its display column and, in json, its byte;
// so laid out for Ganz, which writes the usual line in place, and the
// parts, which append.
class Zeilendruck : public Grunddruck {
 public:
  using Grunddruck::Grunddruck;
  void Kopf(const Festtext& name, const Befund& b, std::string& aus) const override {
    Ort(name, b.zeile, b.anzeige, b.versatz, FArt[b.aufZeichen ? 1 : 0], aus);
  }
  void Offen(const Festtext& name, const Offenort& ort, std::string& aus) const override {
    Ort(name, ort.zeile, ort.anzeige, ort.versatz, FArt[2], aus);
    aus += FOffenSchluss;
  }
  size_t Ganz(const Festtext& name, const Befund& b, const char* p, size_t n,
              char* q) const override {
    if (FMitEscape)
      for (size_t i = 0; i < n; ++i)
        if (FEscape[static_cast<unsigned char>(p[i])]) return 0;
    char* const q0 = q;
    q = Dezimal(b.zeile + 1, name.Kopie(q));
    q = Dezimal(b.anzeige, FVorSpalte.Kopie(q));
    if (FMitVersatz) q = Dezimal(b.versatz, FVorVersatz.Kopie(q));
    q = FArt[b.aufZeichen ? 1 : 0].Kopie(q);
    std::memcpy(q, p, n);
    return static_cast<size_t>(FSchluss.Kopie(q + n) - q0);
  }
  size_t Raum(const Festtext& name) const override {
    return name.Raum() + FVorSpalte.Raum() + FVorVersatz.Raum() + 3 * 20 +
           std::max(FArt[0].Raum(), FArt[1].Raum()) + FSchluss.Raum();
  }
  void Schluss(std::string& aus) const override { aus += FSchluss.Text(); }

 protected:
  // The bytes of an excerpt the format writes other than they are.
  void Escapes(bool (*escape)(unsigned char)) {
    for (int c = 0; c < 256; ++c) {
      FEscape[c] = escape(static_cast<unsigned char>(c));
      FMitEscape = FMitEscape || FEscape[c];
    }
  }

  Festtext FVorSpalte, FVorVersatz;
  bool FMitVersatz = false;
  // After the numbers up to the excerpt: of a closing [0] and an opening
  // [1] character found, and of the one open at the end [2].
  Festtext FArt[3];
  Festtext FSchluss;          // after the excerpt
  std::string FOffenSchluss;  // the end of the line of the one open at the end

 private:
  void Ort(const Festtext& name, uint64_t zeile, uint64_t anzeige, uint64_t versatz,
           const Festtext& art, std::string& aus) const {
    aus += name.Text();
    Dezimal(zeile + 1, aus);
    aus += FVorSpalte.Text();
    Dezimal(anzeige, aus);
    if (FMitVersatz) {
      aus += FVorVersatz.Text();
      Dezimal(versatz, aus);
    }
    aus += art.Text();
  }

  bool FEscape[256] = {};
  bool FMitEscape = false;
};

// A place and a message: file:line:column: message (gnu), or a workflow
// command of a CI service, ::error file=…,line=…,col=…::message (github),
// whose message is escaped.
class Meldungsdruck final : public Zeilendruck {
 public:
  Meldungsdruck(Listenformat format, char16_t auf, char16_t zu)
      : Zeilendruck(auf, zu), FGithub(format == Listenformat::Github) {
    FVorSpalte = std::string(FGithub ? ",col=" : ":");
    const std::string trenner = FGithub ? "::" : ": ";
    for (int k = 0; k < 3; ++k) {
      std::string t = trenner;
      const std::string& m = k < 2 ? FMitte[k] : FEnde;
      Auszug(m.data(), m.size(), t);
      FArt[k] = t;
    }
    std::string nach;
    Auszug(FNach.data(), FNach.size(), nach);
    FSchluss = nach + "\n";
    FOffenSchluss = "\n";
    if (FGithub) Escapes([](unsigned char c) { return c == '%' || c == '\r' || c == '\n'; });
  }
  void Name(const Text&, const std::string& bytes, std::string& aus) const override {
    if (!FGithub) {
      aus += bytes;
      aus += ':';
      return;
    }
    aus += "::error file=";
    GithubEigenschaft(bytes.data(), bytes.size(), aus);
    aus += ",line=";
  }
  void Auszug(const char* p, size_t n, std::string& aus) const override {
    if (FGithub)
      GithubDaten(p, n, aus);
    else
      aus.append(p, n);
  }

 private:
  const bool FGithub;
};

// One JSON object a line, the excerpt as a string (null for the character
// open at the end).
class Jsondruck final : public Zeilendruck {
 public:
  Jsondruck(char16_t auf, char16_t zu) : Zeilendruck(auf, zu) {
    FVorSpalte = std::string(",\"spalte\":");
    FVorVersatz = std::string(",\"versatz\":");
    FMitVersatz = true;
    const char* const arten[3] = {"zu", "auf", "offen"};
    for (int k = 0; k < 3; ++k) {
      const std::string& gefunden = k == 0 ? FZu : FAuf;
      const std::string& erwartet = k == 0 ? FAuf : FZu;
      std::string t = ",\"art\":\"" + std::string(arten[k]) + "\",\"gefunden\":\"";
      JsonText(gefunden.data(), gefunden.size(), t);
      t += "\",\"erwartet\":\"";
      JsonText(erwartet.data(), erwartet.size(), t);
      t += k < 2 ? "\",\"auszug\":\"" : "\",\"auszug\":";
      FArt[k] = t;
    }
    FSchluss = std::string("\"}\n");
    FOffenSchluss = "null}\n";
    Escapes([](unsigned char c) { return c == '"' || c == '\\' || c < 0x20 || c == 0x7F; });
  }
  void Name(const Text& name, const std::string&, std::string& aus) const override {
    aus += "{\"datei\":\"";
    JsonNameAnhaengen(name, aus);
    aus += "\",\"zeile\":";
  }
  void Auszug(const char* p, size_t n, std::string& aus) const override { JsonText(p, n, aus); }
};

// The rules of the findings, as SARIF's results and checkstyle's sources
// name them (the same words as the json format's "art"), in the order of
// the run's rules.
const char* const kRegeln[3] = {"auf", "zu", "offen"};

// A SARIF result a line, each after the separator ',': its rule, the
// message, the file (its Name: the URI), the line and the column in UTF-16
// code units (the run's columnKind), the character alone as the region, and
// the excerpt as its snippet (none for the character open at the end).
class Sarifdruck final : public Grunddruck {
 public:
  using Grunddruck::Grunddruck;
  void Name(const Text&, const std::string& bytes, std::string& aus) const override {
    SarifUriAnhaengen(bytes, aus);
  }
  void Kopf(const Festtext& name, const Befund& b, std::string& aus) const override {
    const int art = b.aufZeichen ? 1 : 0;
    Ergebnis(name, 1 - art, FMeldung[art], aus);
    Bereich(b.zeile, b.spalte, aus);
    aus += ",\"snippet\":{\"text\":\"";
  }
  void Auszug(const char* p, size_t n, std::string& aus) const override { JsonText(p, n, aus); }
  void Schluss(std::string& aus) const override { aus += "\"}}}}]}\n"; }
  void Offen(const Festtext& name, const Offenort& ort, std::string& aus) const override {
    Ergebnis(name, 2, FEnde, aus);
    if (ort.bekannt) {
      Bereich(ort.zeile, ort.spalte, aus);
      aus += '}';
    }
    aus += "}}]}\n";
  }

 private:
  // The result up to the end of its file's artifactLocation.
  static void Ergebnis(const Festtext& name, int regel, const std::string& meldung,
                       std::string& aus) {
    aus += ",{\"ruleId\":\"";
    aus += kRegeln[regel];
    aus += "\",\"ruleIndex\":";
    aus += static_cast<char>('0' + regel);
    aus += ",\"level\":\"error\",\"message\":{\"text\":\"";
    JsonText(meldung.data(), meldung.size(), aus);
    aus += "\"},\"locations\":[{\"physicalLocation\":{\"artifactLocation\":{\"uri\":\"";
    aus += name.Text();
    aus += "\"}";
  }
  static void Bereich(uint64_t zeile, uint64_t spalte, std::string& aus) {
    aus += ",\"region\":{\"startLine\":";
    Dezimal(zeile + 1, aus);
    aus += ",\"startColumn\":";
    Dezimal(spalte, aus);
    aus += ",\"endColumn\":";
    Dezimal(spalte + 1, aus);  // a pair character is one code unit
  }
};

// A checkstyle error element a line: line, display column (checkstyle's
// own columns count a tab to the next multiple of 8), severity, the rule as
// its source, and the message with the excerpt as in the gnu format. The
// file is named by the element around them (Checkstyledokument): its lines
// have no Name.
class Checkstyledruck final : public Grunddruck {
 public:
  using Grunddruck::Grunddruck;
  void Name(const Text&, const std::string&, std::string&) const override {}
  void Kopf(const Festtext&, const Befund& b, std::string& aus) const override {
    const int art = b.aufZeichen ? 1 : 0;
    Fehler(b.zeile, b.anzeige, kRegeln[1 - art], aus);
    Auszug(FMitte[art].data(), FMitte[art].size(), aus);
  }
  void Auszug(const char* p, size_t n, std::string& aus) const override { XmlText(p, n, aus); }
  void Schluss(std::string& aus) const override {
    XmlText(FNach.data(), FNach.size(), aus);
    aus += "\"/>\n";
  }
  void Offen(const Festtext&, const Offenort& ort, std::string& aus) const override {
    Fehler(ort.zeile, ort.anzeige, kRegeln[2], aus);
    Auszug(FEnde.data(), FEnde.size(), aus);
    aus += "\"/>\n";
  }

 private:
  static void Fehler(uint64_t zeile, uint64_t spalte, const char* regel, std::string& aus) {
    aus += "<error line=\"";
    Dezimal(zeile + 1, aus);
    aus += "\" column=\"";
    Dezimal(spalte, aus);
    aus += "\" severity=\"error\" source=\"paarzeichen.";
    aus += regel;
    aus += "\" message=\"";
  }
};

// One SARIF log: one run of the tool, its rules, the results in the order
// of the files, and the invocation, which failed when a file did (each such
// file a notification).
class Sarifdokument final : public Dokumentdruck {
 public:
  explicit Sarifdokument(const Paarsatz& satz) : FSatz(satz) {}
  void Anfang(std::string& aus) const override {
    aus += "{\"version\":\"2.1.0\",\"runs\":[{\"tool\":{\"driver\":{\"name\":\"paarzeichen\","
           "\"version\":\"1.01\",\"rules\":[";
    // The rules' texts in the language of the messages.
    const Text a = FSatz.Einfach() ? u"\"" + Text(1, FSatz[0].auf) + u"\"" : Zeichenliste(FSatz, false);
    const Text z = FSatz.Einfach() ? u"\"" + Text(1, FSatz[0].zu) + u"\"" : Zeichenliste(FSatz, true);
    auto text = [](const Text& vorlage, std::initializer_list<Text> werte) {
      return NachUtf8(Formatiere(vorlage, werte));
    };
    Regel(0, "AnfangInOffenemPaar", text(Ue("%s gefunden, während ein Paar offen ist"), {a}),
          text(Ue("Auf ein %s muss ein %s folgen, bevor das nächste %s kommt."), {a, z, a}), aus);
    aus += ',';
    Regel(1, "EndeOhnePaar", text(Ue("%s gefunden, während kein Paar offen ist"), {z}),
          text(Ue("Vor jedem %s muss ein %s stehen, das noch kein %s hat."), {z, a, z}), aus);
    aus += ',';
    Regel(2, "OffenAmEnde", text(Ue("%s am Ende gefunden ohne abschließendes %s"), {a, z}),
          text(Ue("Auf das letzte %s des Texts muss noch ein %s folgen."), {a, z}), aus);
    if (!FSatz.Einfach()) {
      aus += ',';
      Regel(3, "FalschesEnde", text(Ue("%s gefunden, während ein anderes Paar innen offen ist"), {z}),
            text(Ue("Ein Endezeichen muss das innerste offene Paar schließen."), {}), aus);
      aus += ',';
      Regel(4, "InnenOffen",
            text(Ue("%s offen gelassen in einem Paar, das danach geschlossen wird"), {a}),
            text(Ue("Jedes Paar muss geschlossen sein, bevor das Paar um es herum endet."), {}),
            aus);
    }
    aus += "]}},\"columnKind\":\"utf16CodeUnits\",\"results\":[\n";
  }
  void DateiAnfang(const Text&, std::string&) const override {}
  void DateiEnde(std::string&) const override {}
  bool FehlerAmEnde() const override { return true; }
  void Fehler(const Text& name, const Text& nachricht, std::string& aus) const override {
    aus += ",{\"level\":\"error\",\"message\":{\"text\":\"";
    std::string m;
    AnhaengenUtf8(nachricht.data(), nachricht.size(), m);
    JsonText(m.data(), m.size(), aus);
    aus += "\"},\"locations\":[{\"physicalLocation\":{\"artifactLocation\":{\"uri\":\"";
    aus += SarifUri(name);
    aus += "\"}}}]}\n";
  }
  void Ende(const std::string& fehler, std::string& aus) const override {
    aus += "],\"invocations\":[{\"executionSuccessful\":";
    if (fehler.empty()) {
      aus += "true";
    } else {
      aus += "false,\"toolExecutionNotifications\":[\n";
      aus.append(fehler, 1, std::string::npos);
      aus += ']';
    }
    aus += "}]}]}\n";
  }
  char Trenner() const override { return ','; }

 private:
  static void Regel(int i, const char* name, const std::string& kurz, const std::string& lang,
                    std::string& aus) {
    aus += "{\"id\":\"";
    aus += i == 3 ? kRegelFalsch : i == 4 ? kRegelUngeschlossen : kRegeln[i];
    aus += "\",\"name\":\"";
    aus += name;
    aus += "\",\"shortDescription\":{\"text\":\"";
    JsonText(kurz.data(), kurz.size(), aus);
    aus += "\"},\"fullDescription\":{\"text\":\"";
    JsonText(lang.data(), lang.size(), aus);
    aus += "\"},\"defaultConfiguration\":{\"level\":\"error\"}}";
  }

  const Paarsatz FSatz;
};

// One checkstyle document: a file element for each file, with its errors,
// and a file that failed as an error of its own at line 0 (no line).
class Checkstyledokument final : public Dokumentdruck {
 public:
  void Anfang(std::string& aus) const override {
    aus += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<checkstyle version=\"4.3\">\n";
  }
  void DateiAnfang(const Text& name, std::string& aus) const override {
    aus += "<file name=\"";
    aus += XmlName(name);
    aus += "\">\n";
  }
  void DateiEnde(std::string& aus) const override { aus += "</file>\n"; }
  bool FehlerAmEnde() const override { return false; }
  void Fehler(const Text&, const Text& nachricht, std::string& aus) const override {
    aus += "<error line=\"0\" severity=\"error\" source=\"paarzeichen.datei\" message=\"";
    std::string m;
    AnhaengenUtf8(nachricht.data(), nachricht.size(), m);
    XmlText(m.data(), m.size(), aus);
    aus += "\"/>\n";
  }
  void Ende(const std::string&, std::string& aus) const override { aus += "</checkstyle>\n"; }
  char Trenner() const override { return '\0'; }
};

}  // namespace

Festtext& Festtext::operator=(const std::string& s) {
  FText = s;
  std::memcpy(FKurz, s.data(), std::min(s.size(), kKurz));
  return *this;
}

char* Festtext::Kopie(char* q) const {
  if (FText.size() <= kKurz)
    std::memcpy(q, FKurz, kKurz);
  else
    std::memcpy(q, FText.data(), FText.size());
  return q + FText.size();
}

size_t Festtext::Raum() const { return std::max(FText.size(), kKurz); }

std::unique_ptr<Listendruck> NeuerListendruck(Listenformat format, char16_t auf, char16_t zu) {
  switch (format) {
    case Listenformat::Json: return std::make_unique<Jsondruck>(auf, zu);
    case Listenformat::Sarif: return std::make_unique<Sarifdruck>(auf, zu);
    case Listenformat::Checkstyle: return std::make_unique<Checkstyledruck>(auf, zu);
    default: return std::make_unique<Meldungsdruck>(format, auf, zu);
  }
}

void Dateidruck::Datei(const Text& name, const Spaltenregel& spalten) {
  FSpalten = &spalten;
  FBytes.clear();
  AnhaengenBytesVerlustfrei(name, FBytes);
  FPuffer.clear();
  FForm.Name(name, FBytes, FPuffer);
  FName = FPuffer;
}

std::unique_ptr<Dokumentdruck> NeuerDokumentdruck(Listenformat format, char16_t auf, char16_t zu) {
  return NeuerDokumentdruck(format, Paarsatz(auf, zu));
}

std::unique_ptr<Dokumentdruck> NeuerDokumentdruck(Listenformat format, const Paarsatz& satz) {
  if (format == Listenformat::Sarif) return std::make_unique<Sarifdokument>(satz);
  if (format == Listenformat::Checkstyle) return std::make_unique<Checkstyledokument>();
  return nullptr;
}

// The printers a sink makes for itself: the format's, the file's and, with
// a baseline, the Basisdruck around it.
struct Listensenke::Eigen {
  Eigen(Listenformat format, const Text& name, char16_t auf, char16_t zu,
        const Spaltenregel& spalten, bool basis)
      : form(NeuerListendruck(format, auf, zu)), datei(*form) {
    datei.Datei(name, spalten);
    if (basis) {
      umBasis.emplace(datei, auf, zu);
      umBasis->Datei(name);
    }
  }
  // Several pairs: the printer of the pairs of `satz` for this file.
  Eigen(Listenformat format, const Text& name, const Paarsatz& satz, const Spaltenregel& spalten,
        bool basis)
      : form(NeuerListendruck(format, satz[0].auf, satz[0].zu)),
        datei(*form),
        satzdruck(NeuerSatzdruck(format, name, satz, spalten)) {
    if (basis) {
      umBasis.emplace(*satzdruck, satz);
      umBasis->Datei(name);
    }
  }
  const Befunddruck& Druck() const {
    if (umBasis) return *umBasis;
    if (satzdruck) return *satzdruck;
    return datei;
  }
  const std::unique_ptr<Listendruck> form;
  Dateidruck datei;
  std::unique_ptr<Befunddruck> satzdruck;
  std::optional<Basisdruck> umBasis;
};

Listensenke::Listensenke(Listenformat format, const Text& name, char16_t auf, char16_t zu,
                         Befundsenke& ziel, bool leise, const Spaltenregel& spalten,
                         bool basis)
    : FEigen(new Eigen(format, name, auf, zu, spalten, basis)),
      FDruck(FEigen->Druck()),
      FZiel(ziel),
      FLeise(leise && !basis),
      FBasis(basis) {}

Listensenke::Listensenke(Listenformat format, const Text& name, const Paarsatz& satz,
                         Befundsenke& ziel, bool leise, const Spaltenregel& spalten, bool basis)
    : FEigen(new Eigen(format, name, satz, spalten, basis)),
      FDruck(FEigen->Druck()),
      FZiel(ziel),
      FLeise(leise && !basis),
      FBasis(basis) {}

Listensenke::Listensenke(const Befunddruck& druck, Befundsenke& ziel, bool leise, bool basis)
    : FDruck(druck), FZiel(ziel), FLeise(leise && !basis), FBasis(basis) {}

Listensenke::~Listensenke() = default;

void Listensenke::Anhaengen(const std::string& zeilen) {
  if (zeilen.empty() || FLeise) return;
  FZiel.Anhaengen(zeilen);
  FMitten = !FBasis && zeilen.back() != '\n';
}

void Listensenke::Abschliessen() {
  if (!FMitten) return;
  std::string schluss;
  FDruck.Schluss(schluss);
  FMitten = false;
  FZiel.Anhaengen(schluss);
}

}  // namespace zk
