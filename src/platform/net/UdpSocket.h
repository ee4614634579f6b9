// UDP datagram sockets over POSIX, IPv4 only.
//
// Offers: a socket that binds to an address and port, sends one datagram to
// an address and port, and receives one datagram (reporting its true length
// even when it did not fit) while waiting on a wake-up that another thread
// can raise, so a blocked receive can be ended at once; the machine's own
// address and host name, which a test setting can replace; resolving a host
// name; the error codes the program logs, with their texts.
// Does not offer: IPv6, streams, broadcast, non-blocking sends.
//
// Addresses are 32-bit values whose bytes, as they lie in memory, are the
// dotted quad in written order (network order); ports are in host order.
#pragma once

#include <cstdint>
#include <string>

namespace platform::net {

// Error codes: the program's socket error numbers (10000 and up) so that
// its log reads the same whatever the platform reports.
constexpr int kErrorAddressInUse = 10048;
constexpr int kErrorMessageSize = 10040;
// The code for the calling thread's last socket failure.
int GetLastError();
// The text logged for a code, or "Unknown Winsock error (%d)." with it.
std::string GetErrorText(int nCode);

// The machine's host name and its own IPv4 address: the host name's first
// IPv4 address or, when that is the hosts file's stand-in 127.0.0.1 or
// 127.0.1.1, the first non-loopback interface's. 0 when no address can be
// found.
std::string GetHostName();
uint32_t GetOwnAddress();
// Whether GetOwnAddress answers without waiting on a name server; when not,
// the host name's lookup is started (NameLookup.h).
bool IsOwnAddressAnswered();
// Tests: replaces the own address and host name for every later call (an
// address of 0 restores the machine's).
void SetOwnAddressOverride(uint32_t nAddress, const char* pszHostName);
// The first IPv4 address of a host name; 0 when it cannot be resolved (the
// error is then GetLastError's). A dotted quad and a name of the hosts file
// are answered at once; any other name may wait long on the name server
// (NameLookup.h starts its lookup on a thread of its own instead).
uint32_t ResolveHostName(const char* pszHost);

class UdpSocket {
public:
    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // False on failure, with the code in GetLastError.
    bool Open();
    bool Bind(uint32_t nAddress, int nPort);
    bool IsOpen() const { return m_fd >= 0; }
    // The port the socket is bound to (after Bind with port 0), or 0.
    int GetBoundPort() const;
    // One datagram; false on failure.
    bool SendTo(const void* pData, int nLength, uint32_t nAddress, int nPort);
    // Waits for one datagram or for Wake. Returns its true length (which may
    // exceed nCapacity: only nCapacity bytes were kept) and its sender, or
    // -1 on failure or once woken.
    int Receive(void* pBuffer, int nCapacity, uint32_t* pSender);
    // Ends a Receive blocked in another thread, and every later one.
    void Wake();
    void Close();

private:
    int m_fd = -1;
    int m_wakeFd = -1;
};

} // namespace platform::net
