// The program's network role: 0 standalone, 1 client, 2 server. First
// version: the program is always standalone until the multiplayer work
// brings the sockets, the protocol and the networking dialogs.
#pragma once

constexpr int kNetworkStandalone = 0;
constexpr int kNetworkClient = 1;
constexpr int kNetworkServer = 2;

inline int GetNetworkRole() { return kNetworkStandalone; }
inline int IsStandalone() { return GetNetworkRole() == kNetworkStandalone ? 1 : 0; }
