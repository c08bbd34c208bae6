#include "Listenausgabe.h"

#include <algorithm>
#include <cstring>

#include "../ZkUtils/ZkFehler.h"
#include "Meldungen.h"

namespace zk {

namespace {

const char kHex[] = "0123456789abcdef";

void Dezimal(uint64_t n, std::string& aus) {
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

// What the three formats share: the file's name as the format writes it,
// the pair characters and the messages in UTF-8.
class Listendruck : public Befunddruck {
 public:
  Listendruck(Listenformat format, const Text& name, char16_t auf, char16_t zu,
              const Spaltenregel& spalten)
      : FSpalten(spalten) {
    AnhaengenUtf8(&auf, 1, FAuf);
    AnhaengenUtf8(&zu, 1, FZu);
    FMitte[1] = "\"" + FAuf + "\" statt \"" + FZu + "\" gefunden: \"";
    FMitte[0] = "\"" + FZu + "\" statt \"" + FAuf + "\" gefunden: \"";
    const Text ende = Formatiere(u"\"%s\" am Ende gefunden ohne abschließendes \"%s\"!",
                                 {Text(1, auf), Text(1, zu)});
    AnhaengenUtf8(ende.data(), ende.size(), FEnde);
    const std::string bytes = NachBytesVerlustfrei(name);
    if (format == Listenformat::Json)
      FName = JsonName(name);
    else if (format == Listenformat::Github)
      GithubEigenschaft(bytes.data(), bytes.size(), FName);
    else
      FName = bytes;
  }
  const Spaltenregel& Spalten() const override { return FSpalten; }

 protected:
  const Spaltenregel& FSpalten;
  std::string FName;      // as the format writes it
  std::string FAuf, FZu;  // the characters
  std::string FMitte[2];  // '"<" statt ">" gefunden: "' of a closing [0] and an opening [1] one found
  std::string FEnde;      // '"<" am Ende gefunden ohne abschließendes ">"!'
};

// A fixed text of a line, copied in place: a short one by a copy of fixed
// size (the room after it is there, Zeilendruck::Raum).
class Festtext {
 public:
  static constexpr size_t kKurz = 48;
  Festtext& operator=(const std::string& s) {
    FText = s;
    std::memcpy(FKurz, s.data(), std::min(s.size(), kKurz));
    return *this;
  }
  char* Kopie(char* q) const {
    if (FText.size() <= kKurz)
      std::memcpy(q, FKurz, kKurz);
    else
      std::memcpy(q, FText.data(), FText.size());
    return q + FText.size();
  }
  size_t Raum() const { return std::max(FText.size(), kKurz); }
  const std::string& Text() const { return FText; }

 private:
  std::string FText;
  char FKurz[kKurz] = {};
};

// The decimal digits of n at q (room for 20); returns the place after them.
char* Dezimal(uint64_t n, char* q) {
  size_t l = 1;
  for (uint64_t g = 10; l < 20 && n >= g; g *= 10) ++l;
  for (size_t i = l; i-- > 0; n /= 10) q[i] = static_cast<char>('0' + n % 10);
  return q + l;
}

// The line of a finding: fixed texts around its line, its display column
// and, in json, its byte; so laid out for Ganz, which writes the usual line
// in place, and the parts, which append.
class Zeilendruck : public Listendruck {
 public:
  using Listendruck::Listendruck;
  void Kopf(const Befund& b, std::string& aus) const override {
    Ort(b.zeile, b.anzeige, b.versatz, FArt[b.aufZeichen ? 1 : 0], aus);
  }
  void Offen(const Offenort& ort, std::string& aus) const override {
    Ort(ort.zeile, ort.anzeige, ort.versatz, FArt[2], aus);
    aus += FOffenSchluss;
  }
  size_t Ganz(const Befund& b, const char* p, size_t n, char* q) const override {
    if (FMitEscape)
      for (size_t i = 0; i < n; ++i)
        if (FEscape[static_cast<unsigned char>(p[i])]) return 0;
    char* const q0 = q;
    q = Dezimal(b.zeile + 1, FVorZeile.Kopie(q));
    q = Dezimal(b.anzeige, FVorSpalte.Kopie(q));
    if (FMitVersatz) q = Dezimal(b.versatz, FVorVersatz.Kopie(q));
    q = FArt[b.aufZeichen ? 1 : 0].Kopie(q);
    std::memcpy(q, p, n);
    return static_cast<size_t>(FSchluss.Kopie(q + n) - q0);
  }
  size_t Raum() const override {
    return FVorZeile.Raum() + FVorSpalte.Raum() + FVorVersatz.Raum() + 3 * 20 +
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

  Festtext FVorZeile, FVorSpalte, FVorVersatz;
  bool FMitVersatz = false;
  // After the numbers up to the excerpt: of a closing [0] and an opening
  // [1] character found, and of the one open at the end [2].
  Festtext FArt[3];
  Festtext FSchluss;          // after the excerpt
  std::string FOffenSchluss;  // the end of the line of the one open at the end

 private:
  void Ort(uint64_t zeile, uint64_t anzeige, uint64_t versatz, const Festtext& art,
           std::string& aus) const {
    aus += FVorZeile.Text();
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
  Meldungsdruck(Listenformat format, const Text& name, char16_t auf, char16_t zu,
                const Spaltenregel& spalten)
      : Zeilendruck(format, name, auf, zu, spalten), FGithub(format == Listenformat::Github) {
    FVorZeile = (FGithub ? "::error file=" : "") + FName + (FGithub ? ",line=" : ":");
    FVorSpalte = std::string(FGithub ? ",col=" : ":");
    const std::string nach = FGithub ? "::" : ": ";
    for (int k = 0; k < 3; ++k) {
      std::string t = nach;
      const std::string& m = k < 2 ? FMitte[k] : FEnde;
      Auszug(m.data(), m.size(), t);
      FArt[k] = t;
    }
    FSchluss = std::string("\"\n");
    FOffenSchluss = "\n";
    if (FGithub) Escapes([](unsigned char c) { return c == '%' || c == '\r' || c == '\n'; });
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
  Jsondruck(Listenformat format, const Text& name, char16_t auf, char16_t zu,
            const Spaltenregel& spalten)
      : Zeilendruck(format, name, auf, zu, spalten) {
    FVorZeile = "{\"datei\":\"" + FName + "\",\"zeile\":";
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
  void Auszug(const char* p, size_t n, std::string& aus) const override { JsonText(p, n, aus); }
};

}  // namespace

std::unique_ptr<Befunddruck> NeuerListendruck(Listenformat format, const Text& name, char16_t auf,
                                              char16_t zu, const Spaltenregel& spalten) {
  if (format == Listenformat::Json)
    return std::unique_ptr<Befunddruck>(new Jsondruck(format, name, auf, zu, spalten));
  return std::unique_ptr<Befunddruck>(new Meldungsdruck(format, name, auf, zu, spalten));
}

Listensenke::Listensenke(Listenformat format, const Text& name, char16_t auf, char16_t zu,
                         Befundsenke& ziel, bool leise, const Spaltenregel& spalten)
    : FDruck(leise ? nullptr : NeuerListendruck(format, name, auf, zu, spalten)),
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
