/*
 * Moves single IPv4 datagrams through a socket that is paired with an eventfd. Open creates both
 * descriptors and has to succeed before Bind, SendTo or Receive; Close gives both back. Receive
 * polls the two together, so the write Wake makes to the eventfd ends the wait.
 */
#include "platform/net/UdpSocket.h"

#include "platform/net/SocketErrors.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::net {
namespace {

sockaddr_in MakeAddress(uint32_t nAddress, int nPort)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    // Only the port is swapped, as the address is already in network order. The cast keeps the low
    // 16 bits: 65536 becomes 0.
    sa.sin_port = htons(uint16_t(nPort));
    sa.sin_addr.s_addr = nAddress;
    return sa;
}

} // namespace

UdpSocket::~UdpSocket() { Close(); }

bool UdpSocket::Open()
{
    Close();
    m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd < 0) {
        SetLastErrorFromErrno(errno);
        // Runs after errno is recorded, since closing may change it, and leaves IsOpen false.
        Close();
        return false;
    }
    return true;
}

bool UdpSocket::Bind(uint32_t nAddress, int nPort)
{
    const sockaddr_in sa = MakeAddress(nAddress, nPort);
    if (bind(m_fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    return true;
}

int UdpSocket::GetBoundPort() const
{
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (m_fd < 0 || getsockname(m_fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0)
        return 0;
    return ntohs(sa.sin_port);
}

bool UdpSocket::SendTo(const void* pData, int nLength, uint32_t nAddress, int nPort)
{
    const sockaddr_in sa = MakeAddress(nAddress, nPort);
    const ssize_t sent = sendto(m_fd, pData, size_t(nLength), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&sa),
                                sizeof sa);
    if (sent != nLength) {
        // errno is set only when sendto returns -1; a short count is recorded as EMSGSIZE.
        SetLastErrorFromErrno(sent < 0 ? errno : EMSGSIZE);
        return false;
    }
    return true;
}

int UdpSocket::Receive(void* pBuffer, int nCapacity, uint32_t* pSender)
{
    for (;;) {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            SetLastErrorFromErrno(errno);
            return -1;
        }
        // Tested before the socket, so a wake wins over a waiting datagram. The counter is never
        // read back and stays readable until Open makes a new eventfd.
        if (fds[1].revents) {
            SetLastErrorFromErrno(ESHUTDOWN);
            return -1;
        }
        if (!(fds[0].revents & POLLIN)) {
            SetLastErrorFromErrno(ENETDOWN);
            return -1;
        }
        sockaddr_in from{};
        socklen_t len = sizeof from;
        // MSG_TRUNC: the datagram's true length, so an oversize one is seen
        // as such instead of arriving cut short.
        const ssize_t got = recvfrom(m_fd, pBuffer, size_t(nCapacity), MSG_TRUNC | MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&from), &len);
        if (got < 0) {
            // A datagram announced by poll can be gone by now. MSG_DONTWAIT then gives EAGAIN, and
            // the loop returns to poll, where Wake is still noticed.
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            SetLastErrorFromErrno(errno);
            return -1;
        }
        if (pSender)
            *pSender = from.sin_addr.s_addr;
        // An empty datagram returns 0, which is no failure.
        return int(got);
    }
}

void UdpSocket::Wake()
{
    if (m_wakeFd >= 0) {
        const uint64_t one = 1;
        // The write fails with EAGAIN only when the counter is full, and then the eventfd is
        // readable already.
        [[maybe_unused]] const ssize_t n = write(m_wakeFd, &one, sizeof one);
    }
}

void UdpSocket::Close()
{
    if (m_fd >= 0)
        close(m_fd);
    if (m_wakeFd >= 0)
        close(m_wakeFd);
    // With -1 stored, a second Close, such as the destructor's, cannot close a reused descriptor
    // number.
    m_fd = -1;
    m_wakeFd = -1;
}

} // namespace platform::net
