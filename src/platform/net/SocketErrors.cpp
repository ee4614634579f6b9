// The socket error codes the program logs and their texts, and the mapping
// from the platform's errno and resolver codes onto them.
#include "platform/net/UdpSocket.h"

#include <cerrno>
#include <cstdio>
#include <netdb.h>

namespace platform::net {
namespace {

// Translates failures of the platform's socket and resolver calls into Winsock-numbered codes and
// supplies a text for a code. After a failed call, one of the two setters maps the platform's
// value and stores the outcome in a variable of the calling thread, where GetLastError reads it.
// GetErrorText is independent of that stored code and works on whatever number it is given. The
// two lookup tables are constant and searched from front to back.
struct ErrorText {
    int nCode;
    const char* pszText;
};

// Searched in full by code, so the order is for readers only, but a code must appear once: a
// second entry would never be found. The entries hold bare pointers, so the texts must be literals
// or live just as long.
const ErrorText kErrorTexts[] = {
    {10004, "WSAEINTR: The (blocking) call was canceled through WSACancelBlockingCall."},
    {10013, "WSAEACCES: Access denied.  Socket is already bound."},
    {10014, "WSAEFAULT: The buf or from parameters are not part of the user address space, or the fromlen parameter is too small to accommodate the peer address."},
    {10022, "WSAEINVAL: The socket has not been bound with bind, or an unknown flag was specified, or MSG_OOB was specified for a socket with SO_OOBINLINE enabled, or (for byte stream-style sockets only) len was zero or negative."},
    {10024, "WSAEMFILE: No more socket descriptors are available."},
    {10035, "WSAEWOULDBLOCK: The socket is marked as nonblocking and the recvfrom operation would block."},
    {10036, "WSAEINPROGRESS: A blocking Windows Sockets 1.1 call is in progress, or the service provider is still processing a callback function."},
    {10038, "WSAENOTSOCK: The descriptor is not a socket."},
    {10040, "WSAEMSGSIZE: The message was too large to fit into the specified buffer and was truncated."},
    {10041, "WSAEPROTOTYPE: The specified protocol is the wrong type for this socket."},
    {10043, "WSAEPROTONOSUPPORT: The specified protocol is not supported."},
    {10044, "WSAESOCKTNOSUPPORT: The specified socket type is not supported in this address family."},
    {10045, "WSAEOPNOTSUPP: MSG_OOB was specified, but the socket is not stream-style such as type SOCK_STREAM, OOB data is not supported in the communication domain associated with this socket, or the socket is unidirectional and supports only send operations."},
    {10047, "WSAEAFNOSUPPORT: The specified address family is not supported."},
    {10048, "WSAEADDRINUSE: A process on the machine is already bound to the same fully-qualified address and the socket has not been marked to allow address reuse with SO_REUSEADDR. For example, the IP address and port are bound in the af_inet case). (See the SO_REUSEADDR socket option under setsockopt.)"},
    {10049, "WSAEADDRNOTAVAIL: The specified address is not a valid address for this machine."},
    {10050, "WSAENETDOWN: The network subsystem has failed."},
    {10052, "WSAENETRESET: The connection has been broken due to the keep-alive activity detecting a failure while the operation was in progress."},
    {10054, "WSAECONNRESET: The virtual circuit was reset by the remote side executing a hard or abortive close. The application should close the socket as it is no longer usable. On a UPD-datagram socket this error would indicate that a previous send operation resulted in an ICMP 'Port Unreachable' message."},
    {10055, "WSAENOBUFS: No buffer space is available. The socket cannot be created."},
    {10056, "WSAEISCONN: The socket is connected. This function is not permitted with a connected socket, whether the socket is connection-oriented or connectionless."},
    {10058, "WSAESHUTDOWN: The socket has been shut down; it is not possible to recvfrom on a socket after shutdown has been invoked with how set to SD_RECEIVE or SD_BOTH."},
    {10060, "WSAETIMEDOUT: The connection has been dropped, because of a network failure or because the system on the other end went down without notice."},
    {10067, "WSAEPROCLIM: Limit on the number of tasks supported by the Windows Sockets implementation has been reached."},
    {10091, "WSASYSNOTREADY: Indicates that the underlying network subsystem is not ready for network communication."},
    {10092, "WSAVERNOTSUPPORTED: The version of Windows Sockets support requested is not provided by this particular Windows Sockets implementation."},
    {10093, "WSANOTINITIALISED: A successful WSAStartup call must occur before using this function."},
    {11001, "WSAHOST_NOT_FOUND: Authoritative answer: host not found."},
    {11002, "WSATRY_AGAIN: Nonauthoritative: host not found, or server failure."},
    {11003, "WSANO_RECOVERY: A nonrecoverable error occurred."},
    {11004, "WSANO_DATA: Valid name, no data record of requested type."},
};

// One pair of the translation: the platform's errno value and the code that is reported for it.
struct ErrnoCode {
    int nErrno;
    int nCode;
};

// Several errno values may share a code: EACCES and EPERM both become 10013, ENOBUFS and ENOMEM
// both 10055. The mapping therefore cannot be reversed. Where EAGAIN equals EWOULDBLOCK, as on
// Linux, it is covered by that entry.
const ErrnoCode kErrnoCodes[] = {
    {EINTR, 10004}, {EACCES, 10013}, {EPERM, 10013}, {EFAULT, 10014}, {EINVAL, 10022}, {EMFILE, 10024},
    {ENFILE, 10024}, {EWOULDBLOCK, 10035}, {EINPROGRESS, 10036}, {ENOTSOCK, 10038}, {EBADF, 10038},
    {EMSGSIZE, 10040}, {EPROTOTYPE, 10041}, {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044},
    {EOPNOTSUPP, 10045}, {EAFNOSUPPORT, 10047}, {EADDRINUSE, 10048}, {EADDRNOTAVAIL, 10049},
    {ENETDOWN, 10050}, {ENETUNREACH, 10051}, {ENETRESET, 10052}, {ECONNRESET, 10054}, {ECONNREFUSED, 10061},
    {ENOBUFS, 10055}, {ENOMEM, 10055}, {EISCONN, 10056}, {ESHUTDOWN, 10058}, {ETIMEDOUT, 10060},
    {EHOSTUNREACH, 10065},
};

// Each thread has its own copy, starting at 0, so a lookup failing on a background thread does not
// disturb the error the main thread is about to read.
thread_local int t_nLastError = 0;

} // namespace

// Reading does not clear the code, and no success resets it, so it has meaning only right after a
// call that reported failure.
int GetLastError() { return t_nLastError; }

// Takes the value as an argument, so a caller can save errno at once and report it after other
// calls have changed it.
void SetLastErrorFromErrno(int nErrno)
{
    // A match returns straight away; otherwise the fallback below the loop would overwrite it. An
    // unlisted value is moved up by 20000, so EPIPE, 32 on Linux, becomes 20032 and can still be
    // traced back.
    for (const ErrnoCode& e : kErrnoCodes) {
        if (e.nErrno == nErrno) {
            t_nLastError = e.nCode;
            return;
        }
    }
    // Unnamed platform errors stay apart from the named ones.
    t_nLastError = 20000 + nErrno;
}

// Expects a failure code of getaddrinfo. A result of 0 would be recorded as 11004, too;
// ResolveHostName passes EAI_NODATA when a lookup succeeded without an address.
void SetLastErrorFromResolver(int nResult)
{
    switch (nResult) {
    case EAI_NONAME: t_nLastError = 11001; break;
    case EAI_AGAIN: t_nLastError = 11002; break;
    case EAI_FAIL: t_nLastError = 11003; break;
    // EAI_SYSTEM means the real cause is in errno, which is read only here. It must still hold the
    // resolver's value, which is why a kept answer's errno is put back just before this function
    // is called.
    case EAI_SYSTEM: SetLastErrorFromErrno(errno); break;
    // EAI_NODATA arrives here along with every resolver code not listed above.
    default: t_nLastError = 11004; break;
    }
}

// Returns a string of its own, so the caller may keep it after the local buffer is gone.
std::string GetErrorText(int nCode)
{
    for (const ErrorText& e : kErrorTexts)
        if (e.nCode == nCode)
            return e.pszText;
    // Large enough for any int: the fixed words take 25 characters, the longest number 11 and the
    // terminator one.
    char text[64];
    // The number is kept in the text, so an unmapped errno stays recognisable: 20032 reads
    // "Unknown Winsock error (20032)."
    std::snprintf(text, sizeof text, "Unknown Winsock error (%d).", nCode);
    return text;
}

} // namespace platform::net
