// The machine's own address and host name.
#include "platform/net/UdpSocket.h"

#include "platform/net/NameLookup.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <mutex>
#include <netinet/in.h>
#include <unistd.h>

namespace platform::net {
namespace {

std::mutex g_overrideMutex;
uint32_t g_nOverrideAddress = 0;
std::string g_strOverrideHost;
bool g_bTestHostName = false;
std::string g_strTestHostName;

bool IsLoopback(uint32_t nAddress) { return (ntohl(nAddress) >> 24) == 127; }

// Distributions give the host name 127.0.0.1 or (Debian) 127.0.1.1 in the
// hosts file, a stand-in no other machine can reach. Any other loopback
// address was given on purpose (several hosts on one machine, each its own
// address) and is the machine's.
bool IsHostNamePlaceholder(uint32_t nAddress)
{
    const uint32_t a = ntohl(nAddress);
    return a == 0x7f000001u || a == 0x7f000101u;
}

// For a placeholder, the first interface that is not the loopback stands
// for the machine instead.
uint32_t FirstInterfaceAddress()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return 0;
    uint32_t found = 0;
    for (ifaddrs* p = list; p && !found; p = p->ifa_next) {
        if (!p->ifa_addr || p->ifa_addr->sa_family != AF_INET)
            continue;
        const uint32_t a = reinterpret_cast<const sockaddr_in*>(p->ifa_addr)->sin_addr.s_addr;
        if (!IsLoopback(a))
            found = a;
    }
    freeifaddrs(list);
    return found;
}

bool GetOverride(uint32_t* pAddress, std::string* pHost)
{
    std::lock_guard<std::mutex> lock(g_overrideMutex);
    if (!g_nOverrideAddress)
        return false;
    *pAddress = g_nOverrideAddress;
    *pHost = g_strOverrideHost;
    return true;
}

} // namespace

void SetOwnAddressOverride(uint32_t nAddress, const char* pszHostName)
{
    std::lock_guard<std::mutex> lock(g_overrideMutex);
    g_nOverrideAddress = nAddress;
    g_strOverrideHost = pszHostName ? pszHostName : "";
}

void SetHostNameForTests(const char* pszHostName)
{
    std::lock_guard<std::mutex> lock(g_overrideMutex);
    g_bTestHostName = pszHostName != nullptr;
    g_strTestHostName = pszHostName ? pszHostName : "";
}

std::string GetHostName()
{
    uint32_t a = 0;
    std::string host;
    if (GetOverride(&a, &host))
        return host;
    {
        std::lock_guard<std::mutex> lock(g_overrideMutex);
        if (g_bTestHostName)
            return g_strTestHostName;
    }
    char name[260] = "";
    if (gethostname(name, sizeof name - 1) != 0)
        return "";
    return name;
}

uint32_t GetOwnAddress()
{
    uint32_t a = 0;
    std::string host;
    if (GetOverride(&a, &host))
        return a;
    const uint32_t named = ResolveHostName(GetHostName().c_str());
    if (named && !IsHostNamePlaceholder(named))
        return named;
    const uint32_t iface = FirstInterfaceAddress();
    return iface ? iface : named;
}

bool IsOwnAddressAnswered()
{
    uint32_t a = 0;
    std::string host;
    return GetOverride(&a, &host) || IsNameAnswered(GetHostName().c_str());
}

} // namespace platform::net
