/*
 * Prints the findings of a check over several or nested pairs in the chosen list format. A factory
 * returns a Befunddruck that holds one file printer per pair and forwards the usual findings to
 * the printer of their pair. The two kinds that exist only in nesting, a wrong closer and an
 * opener left open, are built here: a common part writes the position in the format's syntax, then
 * the caller's method adds message or excerpt. Output is appended to the caller's string, and the
 * message texts are shared by the whole process.
 */
#include "Satzdruck.h"

#include <algorithm>
#include <string>
#include <vector>

#include "../ZkUtils/ZkSprache.h"
#include "Meldungen.h"

namespace zk {

namespace {

// Twenty bytes are enough, as UINT64_MAX has 20 digits. DezimalAscii fills z before append reads
// it, because arguments are evaluated before the call's body runs.
void Zahl(uint64_t n, std::string& aus) {
  char z[20];
  aus.append(z, DezimalAscii(n, z));
}

// The texts of the two kinds, in the language of the messages: looked up
// once for the process (the catalog is switched on before the first).
struct Satztexte {
  Text mitVorlage;  // '"%s" statt "%s" gefunden: "' up to the excerpt
  Text ohne;        // '"%s" statt "%s" gefunden'
  Text nach;        // after the excerpt
  Text ungeschlossen;
};
const Satztexte& Texte() {
  static const Satztexte t = [] {
    Satztexte s;
    const Text vorlage = Ue("\"%s\" statt \"%s\" gefunden: \"%s\"");
    // Finds the third placeholder: the first search hits one, the loop moves on twice, each time
    // past the two characters of the last hit. The part before it, up to the opening quote of the
    // excerpt, becomes mitVorlage. With fewer than three placeholders stelle is npos and the whole
    // text is kept.
    size_t stelle = vorlage.find(u"%s");
    for (int k = 1; k < 3 && stelle != Text::npos; ++k) stelle = vorlage.find(u"%s", stelle + 2);
    s.mitVorlage = vorlage.substr(0, stelle);
    s.nach = stelle == Text::npos ? Text() : vorlage.substr(stelle + 2);
    s.ohne = Ue("\"%s\" statt \"%s\" gefunden");
    s.ungeschlossen = Ue("\"%s\" ohne abschließendes \"%s\" vor \"%s\" in Zeile %s");
    return s;
  }();
  return t;
}

// Needs at least one pair, since the first printer also serves tasks common to all pairs. The set
// of pairs is copied, but the column rule is held by reference and must outlive this object.
class Satzdruck final : public Befunddruck {
 public:
  Satzdruck(Listenformat format, const Text& name, const Paarsatz& satz,
            const Spaltenregel& spalten)
      : FFormat(format), FSatz(satz), FSpalten(spalten) {
    for (const Paar& p : satz) {
      FForm.push_back(NeuerListendruck(format, p.auf, p.zu));
      FDruck.push_back(std::make_unique<Dateidruck>(*FForm.back()));
      FDruck.back()->Datei(name, spalten);
      // Ganz may forward to the printer of whichever pair was hit, so the room reported is the
      // largest any of them asks for.
      FRaum = std::max(FRaum, FDruck.back()->Raum());
    }
    // What names the file in the format's lines, by the format's printer:
    // the start of a line up to its number (gnu, github, json), the URI
    // (sarif), nothing (checkstyle).
    FForm[0]->Name(name, NachBytesVerlustfrei(name), FName);
  }

  // For a wrong closer, paar is the pair of the character found and erwartet the innermost open
  // one. With pairs ( ) and [ ], a "]" met while "(" is open gives "]" statt ")" gefunden.
  void Kopf(const Befund& b, std::string& aus) const override {
    if (b.art != Fundart::Falsch) return FDruck[b.paar]->Kopf(b, aus);
    const Text gefunden(1, FSatz[b.paar].zu), erwartet(1, FSatz[b.erwartet].zu);
    const std::string mitte = NachUtf8(Formatiere(Texte().mitVorlage, {gefunden, erwartet}));
    Ort(b.zeile, b.anzeige, b.spalte, b.versatz, kRegelFalsch, 3, gefunden, erwartet,
        NachUtf8(Formatiere(Texte().ohne, {gefunden, erwartet})), aus);
    // Json and sarif have their message data from Ort already, so only the excerpt's string is
    // opened here. In the other formats the message runs straight into the excerpt and goes
    // through the same Auszug.
    switch (FFormat) {
      case Listenformat::Json: aus += "\"auszug\":\""; break;
      case Listenformat::Sarif: aus += ",\"snippet\":{\"text\":\""; break;
      default: Auszug(mitte.data(), mitte.size(), aus);
    }
  }
  // Pair 0 serves every finding here and in Schluss, whichever pair's printer began the line. This
  // relies on excerpt and ending depending on the format alone, not on the pair.
  void Auszug(const char* p, size_t n, std::string& aus) const override {
    FDruck[0]->Auszug(p, n, aus);
  }
  void Schluss(std::string& aus) const override { FDruck[0]->Schluss(aus); }

  // An opener left open has no excerpt, so the whole line is finished here, with no call of
  // Schluss. For "([)" in the first line the message is "[" ohne abschließendes "]" vor ")" in
  // Zeile 1, where vorZeile counts from 0.
  void Offen(const Offenort& ort, std::string& aus) const override {
    if (ort.art != Fundart::Ungeschlossen) return FDruck[ort.paar]->Offen(ort, aus);
    const Paar& p = FSatz[ort.paar];
    const Text gefunden(1, p.auf), erwartet(1, p.zu);
    const std::string meldung =
        NachUtf8(Formatiere(Texte().ungeschlossen, {gefunden, erwartet, Text(1, FSatz[ort.vor].zu),
                                                    T(std::to_string(ort.vorZeile + 1).c_str())}));
    Ort(ort.zeile, ort.anzeige, ort.spalte, ort.versatz, kRegelUngeschlossen, 4, gefunden,
        erwartet, meldung, aus);
    // Each case closes exactly what Ort left open. For sarif these are the region, the
    // physicalLocation, the location, the locations array and the result, in that order.
    switch (FFormat) {
      case Listenformat::Json: aus += "\"auszug\":null}\n"; break;
      case Listenformat::Sarif: aus += "}}}]}\n"; break;
      case Listenformat::Checkstyle:
        XmlText(meldung.data(), meldung.size(), aus);
        aus += "\"/>\n";
        break;
      default:
        Auszug(meldung.data(), meldung.size(), aus);
        aus += '\n';
    }
  }

  // A wrong closer returns 0 and leaves q untouched, as its line is built only by Kopf into a
  // string.
  size_t Ganz(const Befund& b, const char* p, size_t n, char* q) const override {
    return b.art == Fundart::Falsch ? 0 : FDruck[b.paar]->Ganz(b, p, n, q);
  }
  size_t Raum() const override { return FRaum; }
  const Spaltenregel& Spalten() const override { return FSpalten; }

 private:
  // The line up to its message (json: up to "auszug"; sarif: its region,
  // open; the others: their separator before the message).
  void Ort(uint64_t zeile, uint64_t anzeige, uint64_t spalte, uint64_t versatz, const char* regel,
           int index, const Text& gefunden, const Text& erwartet, const std::string& meldung,
           std::string& aus) const {
    // Lines are counted from 0 inside and from 1 in the output, hence the + 1 in each format.
    // Sarif takes its column from spalte, the others from anzeige.
    switch (FFormat) {
      case Listenformat::Json: {
        aus += FName;
        Zahl(zeile + 1, aus);
        aus += ",\"spalte\":";
        Zahl(anzeige, aus);
        aus += ",\"versatz\":";
        Zahl(versatz, aus);
        aus += ",\"art\":\"";
        aus += regel;
        aus += "\",\"gefunden\":\"";
        const std::string g = NachUtf8(gefunden), e = NachUtf8(erwartet);
        // The characters are escaped because a pair may contain a quote or a backslash, which
        // would otherwise break the JSON string.
        JsonText(g.data(), g.size(), aus);
        aus += "\",\"erwartet\":\"";
        JsonText(e.data(), e.size(), aus);
        aus += "\",";
        return;
      }
      case Listenformat::Sarif:
        aus += ",{\"ruleId\":\"";
        aus += regel;
        aus += "\",\"ruleIndex\":";
        // In SARIF this is the rule's position in the tool's rule list, so the 3 and 4 passed by
        // Kopf and Offen must follow the order of that list.
        Zahl(static_cast<uint64_t>(index), aus);
        aus += ",\"level\":\"error\",\"message\":{\"text\":\"";
        JsonText(meldung.data(), meldung.size(), aus);
        aus += "\"},\"locations\":[{\"physicalLocation\":{\"artifactLocation\":{\"uri\":\"";
        aus += FName;
        aus += "\"},\"region\":{\"startLine\":";
        Zahl(zeile + 1, aus);
        aus += ",\"startColumn\":";
        Zahl(spalte, aus);
        // SARIF's end column is exclusive: a character at column 5 gets the region 5 to 6.
        aus += ",\"endColumn\":";
        Zahl(spalte + 1, aus);
        return;
      case Listenformat::Checkstyle:
        aus += "<error line=\"";
        Zahl(zeile + 1, aus);
        aus += "\" column=\"";
        Zahl(anzeige, aus);
        aus += "\" severity=\"error\" source=\"paarzeichen.";
        aus += regel;
        aus += "\" message=\"";
        return;
      case Listenformat::Github:
        aus += FName;
        Zahl(zeile + 1, aus);
        aus += ",col=";
        Zahl(anzeige, aus);
        aus += "::";
        return;
      default:
        aus += FName;
        Zahl(zeile + 1, aus);
        aus += ':';
        Zahl(anzeige, aus);
        aus += ": ";
    }
  }

  const Listenformat FFormat;
  const Paarsatz FSatz;
  const Spaltenregel& FSpalten;
  // Declared before FDruck and therefore destroyed after it, since each file printer is built on a
  // format in this vector. The pointers keep the formats in place while the vector grows.
  std::vector<std::unique_ptr<Listendruck>> FForm;  // the format of each pair
  std::vector<std::unique_ptr<Dateidruck>> FDruck;  // its printer of this file
  size_t FRaum = 0;
  std::string FName;  // what names the file (Listendruck::Name)
};

}  // namespace

std::unique_ptr<Befunddruck> NeuerSatzdruck(Listenformat format, const Text& name,
                                            const Paarsatz& satz, const Spaltenregel& spalten) {
  return std::unique_ptr<Befunddruck>(new Satzdruck(format, name, satz, spalten));
}

// Lists the opening or, with zu, the closing characters in quotes. Three pairs give "(", "[" oder
// "{", two give "(" oder "[", and a count of 0 gives an empty text. Only the word before the last
// entry is translated.
Text Zeichenliste(const Paarsatz& satz, bool zu) {
  Text t;
  for (size_t k = 0; k < satz.anzahl; ++k) {
    if (k > 0) t += k + 1 == satz.anzahl ? Ue(" oder ") : Text(u", ");
    t += u"\"" + Text(1, zu ? satz[k].zu : satz[k].auf) + u"\"";
  }
  return t;
}

}  // namespace zk
