// The maker's utility unit: start-up of the regional date names.
#pragma once

namespace zk {

// The process's month and day names in their Austrian forms. The program
// formats no date, so there is nothing to change on this platform's
// runtime; the start-up step is kept so that the order of start-up stays
// the same on every platform.
void ZkUtilsInitialisieren();

}  // namespace zk
