// The findings of the list form: each as one line of text for compilers'
// readers (gnu), programs (json) or a CI service (github), or as one entry
// of a document for code scanning (sarif) or a CI server (checkstyle),
// printed from the finding's value as the scan hands it over (Befunddruck).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "../ZkUtils/ZkText.h"
#include "Befundsenke.h"
#include "Paarsatz.h"

namespace zk {

enum class Listenformat { Gnu, Json, Github, Sarif, Checkstyle };

// The text of a JSON string (without its quotes) for a file name: UTF-8,
// and each byte that is not part of valid UTF-8 (held as U+DC80 to U+DCFF,
// AusBytesVerlustfrei) as the escape \udcXX, so that the bytes can be had
// back (Python: os.fsencode of the decoded string).
std::string JsonName(const Text& name);
// The JSON escapes of UTF-8 text: quotation mark, backslash, controls.
void JsonText(const char* p, size_t n, std::string& aus);
// The escapes of a workflow command's message (data) and of its properties.
void GithubDaten(const char* p, size_t n, std::string& aus);
void GithubEigenschaft(const char* p, size_t n, std::string& aus);
// A file name as a URI reference (SARIF's artifactLocation.uri): a relative
// name as a relative reference, an absolute one as a file URI ("file://" and
// the path). Each byte of its UTF-8 but letters, digits, "-._~" and "/" is
// percent-encoded, a byte that is not part of valid UTF-8 as itself.
std::string SarifUri(const Text& name);
// UTF-8 text in an XML 1.0 attribute value: "&<>\"'" as references, tab and
// line ends as character references (they would be read as spaces), the
// other controls below U+0020, which XML 1.0 cannot hold at all, as their
// pictures U+2400 to U+241F, and the noncharacters U+FFFE and U+FFFF as
// U+FFFD. p[0, n) are whole UTF-8 sequences.
void XmlText(const char* p, size_t n, std::string& aus);
// A file name in an XML attribute value: as XmlText, and each byte that is
// not part of valid UTF-8 (which XML cannot hold) as U+FFFD.
std::string XmlName(const Text& name);

// A fixed text of a line, copied in place: a short one by a copy of fixed
// size (the room after it is there, Befunddruck::Raum). Set again, it keeps
// its memory.
class Festtext {
 public:
  static constexpr size_t kKurz = 48;
  Festtext& operator=(const std::string& s);
  char* Kopie(char* q) const;
  size_t Raum() const;
  const std::string& Text() const { return FText; }

 private:
  std::string FText;
  char FKurz[kKurz] = {};
};

// The printer of a format of the list form, made once for a call: its
// texts, messages and escapes, which are the same for every file. Each
// finding is one line, made from its value (Befund: line, display column,
// byte, kind) and its excerpt, which Logzeilen trims and encodes as for the
// log. What names the file is the text `name` its Name gave (Dateidruck).
// Called on every thread at once: it keeps no state.
class Listendruck {
 public:
  virtual ~Listendruck() = default;
  // Appends what names file `name` (its bytes: `bytes`) in the format's lines.
  virtual void Name(const Text& name, const std::string& bytes, std::string& aus) const = 0;
  // Befunddruck's parts, for the file whose Name is `name`.
  virtual void Kopf(const Festtext& name, const Befund& b, std::string& aus) const = 0;
  virtual void Auszug(const char* p, size_t n, std::string& aus) const = 0;
  virtual void Schluss(std::string& aus) const = 0;
  virtual void Offen(const Festtext& name, const Offenort& ort, std::string& aus) const = 0;
  virtual size_t Ganz(const Festtext& name, const Befund& b, const char* p, size_t n,
                      char* q) const {
    (void)name, (void)b, (void)p, (void)n, (void)q;
    return 0;
  }
  virtual size_t Raum(const Festtext& name) const {
    (void)name;
    return 0;
  }
};
std::unique_ptr<Listendruck> NeuerListendruck(Listenformat format, char16_t auf, char16_t zu);

// The printer of one file's lines: the call's Listendruck with the file's
// name. Made once for a thread and set to each file it checks (Datei),
// keeping its memory.
class Dateidruck final : public Befunddruck {
 public:
  explicit Dateidruck(const Listendruck& form) : FForm(form) {}
  // For the lines of file `name`; their display columns counted by
  // `spalten`, which must outlive them.
  void Datei(const Text& name, const Spaltenregel& spalten = UeblicheSpalten());

  void Kopf(const Befund& b, std::string& aus) const override { FForm.Kopf(FName, b, aus); }
  void Auszug(const char* p, size_t n, std::string& aus) const override {
    FForm.Auszug(p, n, aus);
  }
  void Schluss(std::string& aus) const override { FForm.Schluss(aus); }
  void Offen(const Offenort& ort, std::string& aus) const override {
    FForm.Offen(FName, ort, aus);
  }
  size_t Ganz(const Befund& b, const char* p, size_t n, char* q) const override {
    return FForm.Ganz(FName, b, p, n, q);
  }
  size_t Raum() const override { return FForm.Raum(FName); }
  const Spaltenregel& Spalten() const override { return *FSpalten; }

 private:
  const Listendruck& FForm;
  const Spaltenregel* FSpalten = &UeblicheSpalten();
  std::string FBytes, FPuffer;  // where the name is made
  Festtext FName;
};

// What a format of one document per call (sarif, checkstyle) writes around
// the lines of its files, which go out in the order of the files.
class Dokumentdruck {
 public:
  virtual ~Dokumentdruck() = default;
  // Before the first file.
  virtual void Anfang(std::string& aus) const = 0;
  // Before and after the lines of file `name` (and of its error).
  virtual void DateiAnfang(const Text& name, std::string& aus) const = 0;
  virtual void DateiEnde(std::string& aus) const = 0;
  // File `name` failed with `nachricht`: the entry that says so. Where the
  // format keeps these apart from the findings (FehlerAmEnde), the caller
  // keeps them, in the order of the files, for Ende; else they go out in
  // the file's place, after its lines.
  virtual bool FehlerAmEnde() const = 0;
  virtual void Fehler(const Text& name, const Text& nachricht, std::string& aus) const = 0;
  // After the last file, with the entries of the files that failed (kept).
  virtual void Ende(const std::string& fehler, std::string& aus) const = 0;
  // The separator before each entry of a list of the document, a finding
  // or an error ('\0': none); the output leaves out the first one.
  virtual char Trenner() const = 0;
};

// The document's printer of a format of one document per call; null for a
// format of lines.
std::unique_ptr<Dokumentdruck> NeuerDokumentdruck(Listenformat format, char16_t auf, char16_t zu);
// The same for the pairs of `satz` (SARIF's rules name them all, and a
// check of several pairs has the rules of the nested check too).
std::unique_ptr<Dokumentdruck> NeuerDokumentdruck(Listenformat format, const Paarsatz& satz);

// The sink of one file's check in the list form: its lines, as the printer
// of `format` makes them, go on to `ziel`. `leise`: they are made and
// dropped (the places, that of a U+0000 which ends the text among them, are
// counted as for the others). `spalten`: how the display columns are
// counted. `basis`: the lines go as records to the Basisfilter of the call
// (Basis.h), which drops them when `leise`.
class Listensenke : public Befundsenke {
 public:
  Listensenke(Listenformat format, const Text& name, char16_t auf, char16_t zu,
              Befundsenke& ziel, bool leise, const Spaltenregel& spalten = UeblicheSpalten(),
              bool basis = false);
  // The same for the pairs of `satz` (the printer of several pairs).
  Listensenke(Listenformat format, const Text& name, const Paarsatz& satz, Befundsenke& ziel,
              bool leise, const Spaltenregel& spalten = UeblicheSpalten(), bool basis = false);
  // With the printer of the call's thread, already set to the file (a
  // Dateidruck, or with `basis` the Basisdruck around it).
  Listensenke(const Befunddruck& druck, Befundsenke& ziel, bool leise, bool basis);
  ~Listensenke() override;

  void Anhaengen(const std::string& zeilen) override;
  const Befunddruck* Druck() const override { return &FDruck; }
  bool Sofort() const override { return true; }
  // The store for what a check keeps beyond memory: made by `ablage` (a
  // temporary file) when the check asks; none without one.
  void Ablagen(std::function<std::unique_ptr<Ablage>()> ablage) { FAblage = std::move(ablage); }
  std::unique_ptr<Ablage> NeueAblage() const override { return FAblage ? FAblage() : nullptr; }
  // After a failure: a line cut off (a long excerpt whose reading again
  // failed) is ended, so that a document stays whole.
  void Abschliessen();

 private:
  struct Eigen;  // the printers of a sink that makes its own
  std::unique_ptr<Eigen> FEigen;
  const Befunddruck& FDruck;
  Befundsenke& FZiel;
  const bool FLeise;
  const bool FBasis;
  bool FMitten = false;  // what went on ends in the middle of a line
  std::function<std::unique_ptr<Ablage>()> FAblage;
};

}  // namespace zk
