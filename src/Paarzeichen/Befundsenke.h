// Where the check's log lines go (Befundsenke) and how it reads the file
// again (Nachleser): the two interfaces between the check and the rest of
// the program, below every part of the check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zk {

class Befundsenke {
 public:
  virtual ~Befundsenke() = default;
  // One or more complete log lines, encoded, each ending in CR LF; only a
  // line longer than a portion of them (64 KiB), with an excerpt read
  // again from the file, comes in parts.
  virtual void Anhaengen(const std::string& zeilen) = 0;
  // True once the sink keeps nothing more (its file failed): later lines
  // need not be made. Asked after each portion.
  virtual bool Voll() const { return false; }
  // True for a sink that reads the lines for the places of the findings
  // (the list form): then the column of each is followed by "@" and the
  // byte of the finding's character in the file, where the check knows it.
  // The log never has it.
  virtual bool MitStelle() const { return false; }
  // For the check in pieces: a sink that turns log lines into a text of its
  // own (Umformend) may do so on the threads of the pieces. Umformer gives
  // the sink for one piece's log lines; it writes what they become to `ziel`
  // as it goes. What reaches `ziel` comes to Umgeformt in file order,
  // unchanged. Otherwise (the default) the pieces' log lines come to
  // Anhaengen. The end message (a pair open at the end) always comes to
  // Anhaengen, after them. Umformer may be called on several threads at once.
  virtual bool Umformend() const { return false; }
  virtual std::unique_ptr<Befundsenke> Umformer(Befundsenke& ziel) {
    (void)ziel;
    return nullptr;
  }
  virtual void Umgeformt(const std::string& text) { (void)text; }
};

// The file under check read again: for an excerpt longer than memory holds.
class Nachleser {
 public:
  virtual ~Nachleser() = default;
  // Up to n bytes of the file from byte `versatz` on; fewer only at its end.
  virtual size_t LiesAb(uint64_t versatz, uint8_t* ziel, size_t n) = 0;
};

}  // namespace zk
