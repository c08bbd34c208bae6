// Process entry: the platform first, then the console, then the program.
// (The utility unit's start-up, the regional date names, has nothing to do:
// the program formats no date.)
#include "../Plattform/Prozess.h"
#include "../ZkKonsole/ZkKonsole.h"
#include "Paarzeichen.h"

int main(int argc, char** argv) {
  zk::plattform::ProzessStart(argc, argv);
  zk::KonsoleInitialisieren();
  return zk::Hauptprogramm();
}
