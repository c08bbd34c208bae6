// Splitting a Windows process command line into arguments, by the rules the
// program's runtime uses (no escape character; quotation marks only group).
#pragma once

#include <vector>

#include "../ZkUtils/ZkText.h"

namespace zk {

// All arguments after the program's name, up to the first empty one.
std::vector<Text> ZerlegeKommandozeile(const Text& zeile);

}  // namespace zk
