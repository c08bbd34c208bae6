// The findings of the list form: each as one line of text for compilers'
// readers (gnu), programs (json) or a CI service (github), made from the log
// lines of the check and the places of the findings in the file (Fundorte).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "../ZkUtils/ZkSperre.h"
#include "../ZkUtils/ZkText.h"
#include "Fundorte.h"
#include "Befundsenke.h"

namespace zk {

enum class Listenformat { Gnu, Json, Github };  // in this order (Listensenke::Kopf)

// Where the lines of the list form go.
class Textziel {
 public:
  virtual ~Textziel() = default;
  virtual void Schreibe(const char* p, size_t n) = 0;
};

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

// A sink for the log lines of one file's check, in the log's encoding
// (UTF-8): each finding goes to `ziel` as a line of `format`. The places
// are found by reading the file again through `leser`, once the first
// finding is there. `leise`: nothing is written, and the sink is full at the
// first finding (the check may stop).
class Listensenke : public Befundsenke {
 public:
  Listensenke(Listenformat format, const Text& name, char16_t auf, char16_t zu,
              const Systemcodepage& cp, Nachleser& leser, Textziel& ziel, bool leise);
  ~Listensenke() override;

  void Anhaengen(const std::string& zeilen) override;
  bool Voll() const override { return FLeise && FBefunde > 0; }
  bool MitStelle() const override { return !FLeise; }
  // The lines of the pieces are made on their threads (but quietly: then
  // nothing is made).
  bool Umformend() const override { return !FLeise; }
  std::unique_ptr<Befundsenke> Umformer(Befundsenke& ziel) override;
  void Umgeformt(const std::string& text) override { FZiel.Schreibe(text.data(), text.size()); }
  uint64_t Befunde() const { return FBefunde; }

 private:
  class Stueckliste;
  // The last finding of a piece's lines (a Stueckliste at its end): the
  // end message's line is counted from the last of them.
  void NachStueck(const Fundort& letzter);

  enum class Stand { Kopf, Nachricht, NachCR };
  // The head of a finding's line (its place and the message's fixed
  // beginning) at kopf[0, n): its line's head written; returns where its
  // message begins.
  size_t KopfFertig(const char* kopf, size_t n);
  // The end message, n bytes without its line end.
  void EndeFertig(const char* zeile, size_t n);
  void Nachricht(const char* p, size_t n);
  void NachrichtFertig();
  void Kopf(const Fundort& ort, const char* art, const std::string& gefunden,
            const std::string& erwartet);
  void Ausgeben();
  static constexpr size_t kPortion = 64 << 10;

  const Listenformat FFormat;
  const char16_t FAufZeichen, FZuZeichen;
  std::string FName;      // as the format writes it
  std::string FAuf, FZu;  // the characters in UTF-8
  std::string FAufKopf;   // '"<" statt ">" gefunden: "' of an opening character found
  size_t FKopfLaenge;     // the length of that text (the same for the closing one)
  const Systemcodepage FCp;  // a copy: the caller may pass a temporary
  Nachleser& FLeser;
  Textziel& FZiel;
  const bool FLeise;
  std::unique_ptr<Fundorte> FOrte;
  Stand FStand = Stand::Kopf;
  std::string FKopf;  // the log line up to its message
  size_t FOrtEnde = std::string::npos;  // the end of its place ("Zeile …, Spalte …: ")
  bool FZurueck = false;  // json: a byte of the message held back
  char FZurueckByte = 0;
  std::string FAus;  // lines not yet written
  uint64_t FBefunde = 0;
  Fundort FLetzter;  // the place of the last finding of these lines
  Sperre FStuecke;   // for the last finding of the pieces'
  bool FNachStuecken = false;
  Fundort FStueckLetzter;
};

}  // namespace zk
