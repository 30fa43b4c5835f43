#pragma once

// Server-side TCP connections of this process, found by their ports. The scripted service uses
// them for what its HTTP server has no call for: closing one connection without an answer, and
// ending idle keep-alive connections at stop so that stopping never waits for a client.

namespace zel::test {

// Shuts down (both directions) the connected socket whose local port is `localPort` and whose
// peer is 127.0.0.1:`peerPort`. Returns false when no such socket is open.
bool ShutdownConnection(int localPort, int peerPort);

// Shuts down every connected socket of this process whose local port is `localPort`; returns
// how many. Listening sockets are left alone.
int ShutdownConnectionsOnPort(int localPort);

}  // namespace zel::test
