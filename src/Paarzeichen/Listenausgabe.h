// The findings of the list form: each as one line of text for compilers'
// readers (gnu), programs (json) or a CI service (github), printed from the
// finding's value as the scan hands it over (Befunddruck).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "../ZkUtils/ZkText.h"
#include "Befundsenke.h"

namespace zk {

enum class Listenformat { Gnu, Json, Github };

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

// The printer of a format of the list form for one file: each finding as
// one line, made from its value (Befund: line, display column, byte, kind)
// and its excerpt, which Logzeilen trims and encodes as for the log.
std::unique_ptr<Befunddruck> NeuerListendruck(Listenformat format, const Text& name, char16_t auf,
                                              char16_t zu);

// The sink of one file's check in the list form: its lines, as the printer
// of `format` makes them, go on to `ziel`. `leise`: they are made and
// dropped (the places, that of a U+0000 which ends the text among them, are
// counted as for the others). `basis`: the lines go as records to the
// Basisfilter of the call (Basis.h), which drops them when `leise`.
class Listensenke : public Befundsenke {
 public:
  Listensenke(Listenformat format, const Text& name, char16_t auf, char16_t zu,
              Befundsenke& ziel, bool leise, bool basis = false);
  ~Listensenke() override;

  void Anhaengen(const std::string& zeilen) override;
  const Befunddruck* Druck() const override { return FDruck.get(); }

 private:
  const std::unique_ptr<Befunddruck> FDruck;
  Befundsenke& FZiel;
  const bool FLeise;
};

}  // namespace zk
