#include "Listenausgabe.h"

#include <cstring>

#include "../ZkUtils/ZkFehler.h"
#include "../ZkUtils/ZkSprache.h"
#include "Meldungen.h"

namespace zk {

namespace {

const char kHex[] = "0123456789abcdef";

void Dezimal(uint64_t n, std::string& aus) {
  // The largest 64-bit number has 20 digits.
  char z[20];
  aus.append(z, DezimalAscii(n, z));
}

}  // namespace

std::string JsonName(const Text& name) {
  std::string aus;
  for (size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    if (c >= 0xDC80 && c <= 0xDCFF && !(i > 0 && name[i - 1] >= 0xD800 && name[i - 1] <= 0xDBFF)) {
      aus += "\\udc";
      aus += kHex[(c >> 4) & 0xF];
      aus += kHex[c & 0xF];
      continue;
    }
    std::string s;
    // A high surrogate takes the next unit along, so that a pair is converted whole; i then skips
    // the second unit.
    const size_t n = (c >= 0xD800 && c <= 0xDBFF && i + 1 < name.size()) ? 2 : 1;
    AnhaengenUtf8(name.data() + i, n, s);
    i += n - 1;
    JsonText(s.data(), s.size(), aus);
  }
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
      // The percent sign is escaped as well, so that a literal "%0A" in the text ("%250A" here)
      // stays distinct from an escaped line feed.
      case '%': aus += "%25"; break;
      case '\r': aus += "%0D"; break;
      case '\n': aus += "%0A"; break;
      default: aus += p[i];
    }
  }
}

// Colon and comma delimit the properties of the github line, so within a value they are escaped
// too: "a:b%" gives "a%3Ab%25".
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

// What the three formats share: the file's name as the format writes it
// and the pair characters in UTF-8.
class Listendruck : public Befunddruck {
 public:
  Listendruck(Listenformat format, const Text& name, char16_t auf, char16_t zu) {
    AnhaengenUtf8(&auf, 1, FAuf);
    AnhaengenUtf8(&zu, 1, FZu);
    const std::string bytes = NachBytesVerlustfrei(name);
    if (format == Listenformat::Json)
      FName = JsonName(name);
    else if (format == Listenformat::Github)
      GithubEigenschaft(bytes.data(), bytes.size(), FName);
    else
      FName = bytes;
  }

 protected:
  std::string FName;      // as the format writes it
  std::string FAuf, FZu;  // the characters
};

// A place and a message: file:line:column: message (gnu), or a workflow
// command of a CI service, ::error file=…,line=…,col=…::message (github),
// whose message is escaped. The messages are the log's, in the language
// of the messages (Ue), made once for the check.
class Meldungsdruck final : public Listendruck {
 public:
  Meldungsdruck(Listenformat format, const Text& name, char16_t auf, char16_t zu)
      : Listendruck(format, name, auf, zu), FGithub(format == Listenformat::Github) {
    // A character out of turn: the excerpt is the third "%s", the text
    // before it goes before the excerpt, the rest after it.
    const Text vorlage = Ue("\"%s\" statt \"%s\" gefunden: \"%s\"");
    size_t stelle = vorlage.find(u"%s");
    for (int k = 1; k < 3 && stelle != Text::npos; ++k) stelle = vorlage.find(u"%s", stelle + 2);
    const Text vor = vorlage.substr(0, stelle);
    Meldung(Formatiere(vor, {Text(1, zu), Text(1, auf)}), FMitte[0]);
    Meldung(Formatiere(vor, {Text(1, auf), Text(1, zu)}), FMitte[1]);
    Meldung(stelle == Text::npos ? Text() : vorlage.substr(stelle + 2), FSchluss);
    FSchluss += '\n';
    Meldung(Formatiere(Ue("\"%s\" am Ende gefunden ohne abschließendes \"%s\"!"),
                       {Text(1, auf), Text(1, zu)}),
            FEnde);
    FEnde += '\n';
  }
  void Kopf(const Befund& b, std::string& aus) const override {
    Ort(b.zeile, b.anzeige, aus);
    aus += FMitte[b.aufZeichen ? 1 : 0];
  }
  void Auszug(const char* p, size_t n, std::string& aus) const override {
    if (FGithub)
      GithubDaten(p, n, aus);
    else
      aus.append(p, n);
  }
  void Schluss(std::string& aus) const override { aus += FSchluss; }
  void Offen(const Offenort& ort, std::string& aus) const override {
    Ort(ort.zeile, ort.anzeige, aus);
    aus += FEnde;
  }

 private:
  // A message's text in UTF-8, as the format writes it.
  void Meldung(const Text& t, std::string& aus) const {
    const std::string utf8 = NachUtf8(t);
    Auszug(utf8.data(), utf8.size(), aus);
  }

  void Ort(uint64_t zeile, uint64_t anzeige, std::string& aus) const {
    // The file, the line and the column between the texts of the format.
    static const char* const kTexte[2][4] = {{"", ":", ":", ": "},
                                             {"::error file=", ",line=", ",col=", "::"}};
    const char* const* t = kTexte[FGithub ? 1 : 0];
    aus += t[0];
    aus += FName;
    aus += t[1];
    Dezimal(zeile + 1, aus);
    aus += t[2];
    Dezimal(anzeige, aus);
    aus += t[3];
  }

  const bool FGithub;
  // '"<" statt ">" gefunden: "' of a closing [0] and an opening [1] one
  // found, what follows the excerpt ('"' and the line's end), the line of
  // the pair left open at the end after its place; escaped as the format
  // wants.
  std::string FMitte[2], FSchluss, FEnde;
};

// One JSON object a line, the excerpt as a string (null for the character
// open at the end).
class Jsondruck final : public Listendruck {
 public:
  using Listendruck::Listendruck;
  void Kopf(const Befund& b, std::string& aus) const override {
    Ort(b.zeile, b.anzeige, b.versatz, b.aufZeichen ? "auf" : "zu", b.aufZeichen, aus);
    aus += '"';
  }
  void Auszug(const char* p, size_t n, std::string& aus) const override { JsonText(p, n, aus); }
  void Schluss(std::string& aus) const override { aus += "\"}\n"; }
  void Offen(const Offenort& ort, std::string& aus) const override {
    Ort(ort.zeile, ort.anzeige, ort.versatz, "offen", true, aus);
    aus += "null}\n";
  }

 private:
  void Ort(uint64_t zeile, uint64_t anzeige, uint64_t versatz, const char* art, bool auf,
           std::string& aus) const {
    aus += "{\"datei\":\"";
    aus += FName;
    aus += "\",\"zeile\":";
    Dezimal(zeile + 1, aus);
    aus += ",\"spalte\":";
    Dezimal(anzeige, aus);
    aus += ",\"versatz\":";
    Dezimal(versatz, aus);
    aus += ",\"art\":\"";
    aus += art;
    aus += "\",\"gefunden\":\"";
    const std::string& gefunden = auf ? FAuf : FZu;
    const std::string& erwartet = auf ? FZu : FAuf;
    JsonText(gefunden.data(), gefunden.size(), aus);
    aus += "\",\"erwartet\":\"";
    JsonText(erwartet.data(), erwartet.size(), aus);
    aus += "\",\"auszug\":";
  }
};

}  // namespace

std::unique_ptr<Befunddruck> NeuerListendruck(Listenformat format, const Text& name, char16_t auf,
                                              char16_t zu) {
  if (format == Listenformat::Json)
    return std::unique_ptr<Befunddruck>(new Jsondruck(format, name, auf, zu));
  return std::unique_ptr<Befunddruck>(new Meldungsdruck(format, name, auf, zu));
}

Listensenke::Listensenke(Listenformat format, const Text& name, char16_t auf, char16_t zu,
                         Befundsenke& ziel, bool leise)
    : FDruck(leise ? nullptr : NeuerListendruck(format, name, auf, zu)),
      FZiel(ziel),
      FLeise(leise) {}

Listensenke::~Listensenke() = default;

void Listensenke::Anhaengen(const std::string& zeilen) {
  if (zeilen.empty()) return;
  if (FLeise)
    FGeschrieben = true;
  else
    FZiel.Anhaengen(zeilen);
}

}  // namespace zk
