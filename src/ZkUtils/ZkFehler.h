// The program's failure kinds: each carries a class name and a German
// message, shown as "Klasse: Nachricht" by the outermost guard; the list
// form's in the language of the messages (Ue).
#pragma once

#include <exception>
#include <string>

#include "ZkSprache.h"
#include "ZkText.h"

namespace zk {

class EZkFehler : public std::exception {
 public:
  EZkFehler(std::string klasse, Text nachricht)
      : FKlasse(std::move(klasse)), FNachricht(std::move(nachricht)) {}
  const std::string& Klasse() const { return FKlasse; }
  const Text& Nachricht() const { return FNachricht; }
  const char* what() const noexcept override { return FKlasse.c_str(); }

 private:
  std::string FKlasse;
  Text FNachricht;
};

// An input/output failure with the system's error code.
class EInOutError : public EZkFehler {
 public:
  explicit EInOutError(int code);
  int Code() const { return FCode; }

 private:
  int FCode;
};

// The file under check could not be opened, read or decoded.
class ELadefehler : public EZkFehler {
 public:
  explicit ELadefehler(Text nachricht) : EZkFehler("ELadefehler", std::move(nachricht)) {}
};

// The text of the file under check cannot be decoded.
class EUngueltigeZeichen : public ELadefehler {
 public:
  EUngueltigeZeichen() : ELadefehler(Ue("Die Datei enthält ungültige Zeichen")) {}
};

// The file changed while it was read (its size, or what is read again).
class EDateiVeraendert : public ELadefehler {
 public:
  EDateiVeraendert() : ELadefehler(Ue("Die Datei wurde während des Lesens verändert")) {}
};

// The log file could not be created or written.
class ESpeicherfehler : public EZkFehler {
 public:
  explicit ESpeicherfehler(Text nachricht)
      : EZkFehler("ESpeicherfehler", std::move(nachricht)) {}
};

// The keyboard cannot be read (standard input is no console).
class EKeineEingabe : public EZkFehler {
 public:
  EKeineEingabe() : EZkFehler("EKeineEingabe", u"Keine Tastatureingabe möglich") {}
};

}  // namespace zk
