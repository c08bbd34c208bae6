/*
 * Turns the log lines of the findings, which arrive cut at arbitrary places, into a list in one of
 * three formats: gnu, json or github. Anhaengen steps through each line as head, message and line
 * end; the state lives in members, so a line may go on in the next call. KopfFertig parses the
 * place and has it looked up in the file, Nachricht escapes the text, and Ausgeben hands the
 * collected output to the target. Pieces get lists of their own through Umformer; when such a list
 * is destroyed it reports its last finding, which the closing line about an open character starts
 * from, so that line has to come after them.
 */
#include "Listenausgabe.h"

#include <cstring>

#include "../ZkUtils/ZkFehler.h"
#include "Meldungen.h"

namespace zk {

namespace {

const char kHex[] = "0123456789abcdef";

// A number of the log's place ("1.234") as a number; the n bytes at s.
bool Zahl(const char* s, size_t n, size_t& i, uint64_t& wert) {
  // Dots are skipped wherever they stand, so "1.234" gives 1234. The index i ends at the first
  // other character; false means that it did not move.
  wert = 0;
  const size_t anfang = i;
  for (; i < n && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.'); ++i)
    if (s[i] != '.') wert = wert * 10 + static_cast<uint64_t>(s[i] - '0');
  return i > anfang;
}

// N counts the terminating zero of the literal, hence N - 1. The index moves only on a match, so
// an optional part can be tried and passed over. Needs i <= n, or n - i wraps around.
template <size_t N>
bool Folgt(const char* s, size_t n, size_t& i, const char (&t)[N]) {
  if (n - i < N - 1 || std::memcmp(s + i, t, N - 1) != 0) return false;
  i += N - 1;
  return true;
}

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

Listensenke::Listensenke(Listenformat format, const Text& name, char16_t auf, char16_t zu,
                         const Systemcodepage& cp, Nachleser& leser, Textziel& ziel, bool leise)
    : FFormat(format), FAufZeichen(auf), FZuZeichen(zu), FCp(cp), FLeser(leser), FZiel(ziel),
      FLeise(leise) {
  AnhaengenUtf8(&auf, 1, FAuf);
  AnhaengenUtf8(&zu, 1, FZu);
  // The beginning for the closing character has the two swapped and so the same length;
  // FKopfLaenge serves both. With < and > it is 25 bytes.
  FAufKopf = "\"" + FAuf + "\" statt \"" + FZu + "\" gefunden: \"";
  FKopfLaenge = FAufKopf.size();
  const std::string bytes = NachBytesVerlustfrei(name);
  if (format == Listenformat::Json)
    FName = JsonName(name);
  else if (format == Listenformat::Github)
    GithubEigenschaft(bytes.data(), bytes.size(), FName);
  else
    FName = bytes;
}

Listensenke::~Listensenke() = default;

// The lines of one piece: made by a Listensenke of their own, which writes
// them on to the piece's sink.
class Listensenke::Stueckliste : public Befundsenke, private Textziel {
 public:
  Stueckliste(Listensenke& ganz, Befundsenke& ziel)
      : FGanz(ganz),
        FZiel(ziel),
        FListe(ganz.FFormat, Text(), ganz.FAufZeichen, ganz.FZuZeichen, ganz.FCp, ganz.FLeser,
               *this, false) {
    // The name is already escaped for the format; the inner list was built with an empty one so
    // that this is not done twice.
    FListe.FName = ganz.FName;
  }
  ~Stueckliste() override {
    if (FListe.FBefunde > 0) FGanz.NachStueck(FListe.FLetzter);
  }
  void Anhaengen(const std::string& zeilen) override { FListe.Anhaengen(zeilen); }
  bool Voll() const override { return FZiel.Voll(); }
  bool MitStelle() const override { return true; }

 private:
  void Schreibe(const char* p, size_t n) override {
    FText.assign(p, n);
    FZiel.Anhaengen(FText);
  }

  Listensenke& FGanz;
  Befundsenke& FZiel;
  Listensenke FListe;
  std::string FText;
};

std::unique_ptr<Befundsenke> Listensenke::Umformer(Befundsenke& ziel) {
  return std::unique_ptr<Befundsenke>(new Stueckliste(*this, ziel));
}

// Pieces may end in any order, so the finding furthest into the file is kept: after offsets 900
// and 400 it is still 900. The flag lets the first report through whatever its offset.
void Listensenke::NachStueck(const Fundort& letzter) {
  std::lock_guard<Sperre> l(FStuecke);
  if (FNachStuecken && letzter.versatz <= FStueckLetzter.versatz) return;
  FNachStuecken = true;
  FStueckLetzter = letzter;
}

void Listensenke::Anhaengen(const std::string& zeilen) {
  const char* p = zeilen.data();
  const char* const ende = p + zeilen.size();
  while (p < ende) {
    switch (FStand) {
      case Stand::Kopf: {
        if (FKopf.empty()) {
          // The common line, whole in this part: taken where it is.
          const void* cr = std::memchr(p, '\r', static_cast<size_t>(ende - p));
          const char* bis = static_cast<const char*>(cr);
          // The LF must be in this part too, since both bytes are skipped below; otherwise the
          // line is gathered byte by byte.
          if (cr && bis + 1 < ende) {
            const size_t n = static_cast<size_t>(bis - p);
            if (*p == '"') {
              EndeFertig(p, n);
            } else {
              const size_t m = KopfFertig(p, n);
              Nachricht(p + m, n - m);
              NachrichtFertig();
            }
            p = bis + 2;
            // KopfFertig has set the state to the message, but this line is already done.
            FStand = Stand::Kopf;
            break;
          }
        }
        // The place and, of a finding, the message's fixed beginning, which
        // tells the character found, gathered across the parts.
        FKopf += *p++;
        const size_t n = FKopf.size();
        if (FKopf[0] == '"') {
          if (n >= 2 && FKopf[n - 2] == '\r' && FKopf[n - 1] == '\n') {
            EndeFertig(FKopf.data(), n - 2);
            FKopf.clear();
          }
        } else if (FOrtEnde == std::string::npos) {
          // The first ": " ends the place. "Zeile 3, Spalte 7: " has 19 bytes, so with a beginning
          // of 25 the head is complete at 44, and what follows is passed on without being
          // gathered.
          if (n >= 2 && FKopf[n - 2] == ':' && FKopf[n - 1] == ' ') FOrtEnde = n;
        } else if (n == FOrtEnde + FKopfLaenge) {
          KopfFertig(FKopf.data(), n);
          FKopf.clear();
          FOrtEnde = std::string::npos;
        }
        break;
      }
      case Stand::Nachricht: {
        const void* cr = std::memchr(p, '\r', static_cast<size_t>(ende - p));
        const char* bis = cr ? static_cast<const char*>(cr) : ende;
        Nachricht(p, static_cast<size_t>(bis - p));
        p = bis;
        if (cr) {
          ++p;
          NachrichtFertig();
          FStand = Stand::NachCR;
        }
        break;
      }
      case Stand::NachCR:
        ++p;  // the LF of the line end
        FStand = Stand::Kopf;
        break;
    }
    if (FAus.size() >= kPortion) Ausgeben();
  }
  Ausgeben();
}

void Listensenke::Ausgeben() {
  if (FAus.empty()) return;
  FZiel.Schreibe(FAus.data(), FAus.size());
  FAus.clear();
}

void Listensenke::Kopf(const Fundort& ort, const char* art, const std::string& gefunden,
                       const std::string& erwartet) {
  // The file, the line and the column between the texts of the format.
  static const char* const kTexte[][4] = {
      {"", ":", ":", ": "},                                         // gnu
      {"{\"datei\":\"", "\",\"zeile\":", ",\"spalte\":", ",\"versatz\":"},  // json
      {"::error file=", ",line=", ",col=", "::"},                   // github
  };
  // The rows of kTexte must stand in the order of the enumerators of Listenformat.
  const char* const* t = kTexte[static_cast<int>(FFormat)];
  FAus += t[0];
  FAus += FName;
  FAus += t[1];
  // Lines are counted from 0 in a Fundort and from 1 in the list.
  Dezimal(ort.zeile + 1, FAus);
  FAus += t[2];
  Dezimal(ort.anzeige, FAus);
  FAus += t[3];
  if (FFormat != Listenformat::Json) return;
  Dezimal(ort.versatz, FAus);
  FAus += ",\"art\":\"";
  FAus += art;
  FAus += "\",\"gefunden\":\"";
  JsonText(gefunden.data(), gefunden.size(), FAus);
  FAus += "\",\"erwartet\":\"";
  JsonText(erwartet.data(), erwartet.size(), FAus);
  FAus += "\",\"auszug\":";
}

size_t Listensenke::KopfFertig(const char* kopf, size_t n) {
  // "Zeile <z>, Spalte <s>[@<byte>]: " and '"<" statt ">" gefunden: "'.
  size_t i = 0;
  uint64_t zeile = 0, spalte = 0;
  uint64_t byte = Fundorte::kUnbekannt;
  // Without an "@" the byte stays kUnbekannt; with one, a number must follow. Line and column
  // count from 1, so a zero is refused, which also keeps zeile - 1 below from wrapping around.
  if (!Folgt(kopf, n, i, "Zeile ") || !Zahl(kopf, n, i, zeile) || !Folgt(kopf, n, i, ", Spalte ") ||
      !Zahl(kopf, n, i, spalte) || (Folgt(kopf, n, i, "@") && !Zahl(kopf, n, i, byte)) ||
      !Folgt(kopf, n, i, ": ") || zeile == 0 || spalte == 0 || n - i < FKopfLaenge)
    throw ELadefehler(u"Unerwartete Logzeile");
  const bool auf = FAufKopf.compare(0, FKopfLaenge, kopf + i, FKopfLaenge) == 0;
  ++FBefunde;
  FStand = Stand::Nachricht;
  FZurueck = false;
  if (!FLeise) {
    // Created at the first finding that is listed, so a quiet list does without it.
    if (!FOrte) FOrte = NeueFundorte(FLeser, FAufZeichen, FZuZeichen, FCp);
    const Fundort ort = FOrte->Finde(zeile - 1, spalte, byte);
    FLetzter = ort;
    Kopf(ort, auf ? "auf" : "zu", auf ? FAuf : FZu, auf ? FZu : FAuf);
    // In JSON the characters have fields of their own, so only the excerpt after the fixed
    // beginning is written; the other formats repeat the whole message.
    if (FFormat == Listenformat::Json)
      FAus += '"';
    else
      Nachricht(kopf + i, FKopfLaenge);
  }
  return i + FKopfLaenge;
}

void Listensenke::Nachricht(const char* p, size_t n) {
  // The JSON branch reads p[n - 1], so an empty part must not get there.
  if (FLeise || n == 0) return;
  switch (FFormat) {
    case Listenformat::Gnu:
      FAus.append(p, n);
      break;
    case Listenformat::Github:
      GithubDaten(p, n, FAus);
      break;
    case Listenformat::Json:
      // The excerpt: the message's last byte, its closing quotation mark,
      // is held back.
      if (FZurueck) JsonText(&FZurueckByte, 1, FAus);
      JsonText(p, n - 1, FAus);
      FZurueck = true;
      FZurueckByte = p[n - 1];
      break;
  }
}

void Listensenke::NachrichtFertig() {
  if (FLeise) return;
  FAus += FFormat == Listenformat::Json ? "\"}\n" : "\n";
}

void Listensenke::EndeFertig(const char* zeile, size_t n) {
  // '"<" am Ende gefunden ohne abschließendes ">"!'
  ++FBefunde;
  if (FLeise) return;
  if (!FOrte) FOrte = NeueFundorte(FLeser, FAufZeichen, FZuZeichen, FCp);
  {
    std::lock_guard<Sperre> l(FStuecke);
    // The findings of the pieces did not pass through this list's FOrte, so it is told where the
    // last of them was before it is asked for the open character.
    if (FNachStuecken) FOrte->Nach(FStueckLetzter.zeile, FStueckLetzter.versatz);
  }
  const Fundort ort = FOrte->Offener();
  Kopf(ort, "offen", FAuf, FZu);
  if (FFormat == Listenformat::Json) {
    // There is no excerpt here; null completes the field that Kopf left open.
    FAus += "null}\n";
  } else {
    if (FFormat == Listenformat::Gnu)
      FAus.append(zeile, n);
    else
      GithubDaten(zeile, n, FAus);
    FAus += '\n';
  }
}

}  // namespace zk
