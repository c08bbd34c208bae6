// Process entry: the platform first, then the utility unit and the console,
// then the program.
#include "../ZkKonsole/ZkKonsole.h"
#include "../ZkUtils/ZkPlattform.h"
#include "../ZkUtils/ZkUtils.h"
#include "Paarzeichen.h"

int main(int argc, char** argv) {
  zk::plattform::ProzessStart(argc, argv);
  zk::ZkUtilsInitialisieren();
  zk::KonsoleInitialisieren();
  return zk::Hauptprogramm();
}
