#include "ZkUtils.h"

namespace zk {

void ZkUtilsInitialisieren() {}

}  // namespace zk
