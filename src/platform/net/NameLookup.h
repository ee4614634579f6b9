// Host names looked up without holding up the caller.
//
// Offers: whether a name's address is known without waiting on the network
// (a dotted quad, a name of the machine's hosts file, a lookup finished in
// the last minute), and otherwise a lookup of it on a thread of its own,
// whose answer ResolveHostName then gives at once; test seams for the hosts
// file, the machine's host name and the name server.
// Does not offer: cancelling a lookup (one nobody waits for any more ends
// by itself and is kept), IPv6.
//
// Asking a name server may take many seconds (each unreachable server is
// tried again after a pause), so the main thread never asks one itself: it
// starts the lookup with IsNameAnswered and comes back to it later.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform::net {

// True when ResolveHostName answers for the name at once; otherwise starts
// its lookup (unless one runs already) and returns false.
bool IsNameAnswered(const char* pszHost);

// Tests. The hosts file read instead of the machine's (null restores it).
void SetHostsFileForTests(const char* pszPath);
// The host name the machine reports (null restores the machine's).
void SetHostNameForTests(const char* pszHostName);
// What stands for the name server: it returns the name's address, or 0
// with a resolver result code (EAI_*) in *pResult. Null restores the
// system's resolver. Either forgets every lookup kept so far.
using NameServer = std::function<uint32_t(const std::string& name, int* pResult)>;
void SetNameServerForTests(NameServer nameServer);

} // namespace platform::net
