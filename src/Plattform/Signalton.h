// The platform's beep.
#pragma once

namespace zk {
namespace plattform {

// The system's default beep.
void Signalton();
// Readies the beep that is sure to come, so that Signalton rings it at once:
// on Windows user32 is loaded on a thread of its own; elsewhere nothing
// needs readying. Any thread may call it, as often as it likes.
void SignaltonVorbereiten();

}  // namespace plattform
}  // namespace zk
