// The log's place on Windows: beside the program.
#include "Dateien.h"
#include "Logort.h"
#include "Prozess.h"

namespace zk {
namespace plattform {

// The log lies beside the program, in the program's own folder.
Logort LogortBestimmen() { return {AendereEndung(Programmpfad(), u".log", Pfadtrenner()), u""}; }

void OrdnerAnlegen(const Text&) {}

}  // namespace plattform
}  // namespace zk
