#pragma once

namespace zel::network {

// A loopback port held bound but never listening for the life of the process: a connection to
// it is refused at once, so a client that must not reach its real host fails fast and locally.
// Where no port can be reserved, the discard port 9 stands in (closed on machines that run no
// such service).
unsigned short ClosedLoopbackPort();

}  // namespace zel::network
