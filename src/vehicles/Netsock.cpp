#include "vehicles/Netsock.h"

#include "app/log/Log.h"
#include "platform/fs/NativeName.h"
#include "platform/net/NameLookup.h"
#include "platform/net/UdpSocket.h"
#include "vehicles/NetworkRole.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace net = platform::net;

struct CNetsock::Socket {
    net::UdpSocket udp;
};

CNetsock* CNetsock::s_pHead = nullptr;
CNetsock* CNetsock::s_pTail = nullptr;
int CNetsock::s_nCount = 0;

namespace {

void LogError(const char* pszText, int nCode)
{
    LogPrint(pszText);
    LogWinsockError(nCode);
}

bool IsDottedQuadText(const char* pszText)
{
    for (const char* p = pszText; *p; ++p)
        if (!std::isdigit(static_cast<unsigned char>(*p)) && *p != '.')
            return false;
    return true;
}

} // namespace

CNetsock::CNetsock(int nPort, const char* pszName) : m_bInput(true), m_nPort(nPort)
{
    if (Initialize(pszName))
        CreateInput(nPort);
}

CNetsock::CNetsock(const char* pszHost, int nPort, const char* pszName) : m_nPort(nPort)
{
    if (Initialize(pszName))
        CreateOutput(pszHost ? pszHost : "");
}

bool CNetsock::Initialize(const char* pszName)
{
    if (pszName)
        m_strName = pszName;
    ++s_nCount;
    m_pPrev = s_pTail;
    (s_pTail ? s_pTail->m_pNext : s_pHead) = this;
    s_pTail = this;
    if (s_nCount == 1) {
        // The POSIX sockets need no start-up; the lines say the network
        // layer is in use, as a reader of the log expects.
        LogPrint("Networking startup succeeded");
        LogPrint("POSIX sockets, IPv4 datagrams");
        LogPrint("Running");
    }
    m_pSocket = new Socket;
    return true;
}

void CNetsock::CreateInput(int nPort)
{
    // The host name is this system's text: the program's own form of it is
    // what the log, the labels and the peers (in the join request) get, a
    // letter beyond the code page written as its code point.
    m_strHostName = platform::fs::ShownNativeName(net::GetHostName());
    m_nAddress = net::GetOwnAddress();
    if (!m_pSocket->udp.Open()) {
        LogError("ERROR: Failed to create input socket", 0);
        return;
    }
    // The own address, not the wildcard: each machine (and on the loopback
    // each test peer) is known by its address.
    if (!m_nAddress || !m_pSocket->udp.Bind(m_nAddress, nPort)) {
        LogError("ERROR: Failed to bind input socket", m_nAddress ? 0 : 10049);
        return;
    }
    m_bListening = true;
    m_listener = std::thread(&CNetsock::Listen, this);
    m_bValid = true;
    LogPrint(("Input socket listening on " + FormatIPAddress(m_nAddress)).c_str());
}

void CNetsock::CreateOutput(const char* pszHost)
{
    if (!m_pSocket->udp.Open()) {
        LogError("ERROR: Failed to create output socket", 0);
        return;
    }
    if (IsDottedQuadText(pszHost)) {
        m_nAddress = ParseIPAddress(pszHost);
        if (!m_nAddress) {
            LogPrint("ERROR: Bad IP address format");
            return;
        }
    } else {
        m_nAddress = net::ResolveHostName(platform::fs::ToNativeName(pszHost).c_str());
        if (!m_nAddress) {
            LogError("ERROR: Bad host name", 0);
            return;
        }
    }
    // From the own address, so the peer answers there at port 8818.
    const uint32_t own = net::GetOwnAddress();
    if (own && !m_pSocket->udp.Bind(own, 0)) {
        LogError("ERROR: Failed to create output socket", 0);
        return;
    }
    m_bValid = true;
    LogPrint(("Output socket created for " + FormatIPAddress(m_nAddress)).c_str());
}

CNetsock::~CNetsock()
{
    // Woken, not killed: the listener never ends while it holds the queue.
    if (m_listener.joinable()) {
        m_pSocket->udp.Wake();
        m_listener.join();
    }
    delete m_pSocket;
    ForgetNetworkSocket(this);
    (m_pPrev ? m_pPrev->m_pNext : s_pHead) = m_pNext;
    (m_pNext ? m_pNext->m_pPrev : s_pTail) = m_pPrev;
    --s_nCount;
    if (s_nCount == 0)
        LogPrint("Networking shut down");
}

void CNetsock::LogLocked(const char* pszText)
{
    // The socket's mutex first, then the log's.
    std::lock_guard<std::mutex> lock(m_queueMutex);
    LogPrint(pszText);
}

void CNetsock::Listen()
{
    LogLocked("Listener thread starting");
    uint8_t buffer[kMaxMessage];
    for (;;) {
        uint32_t sender = 0;
        const int n = m_pSocket->udp.Receive(buffer, kMaxMessage, &sender);
        if (n < 0)
            break;
        // An empty or oversize datagram is dropped alone: one stray
        // datagram must not deafen the game.
        if (n == 0) {
            LogLocked("ERROR: Listener socket received an empty datagram");
            continue;
        }
        if (n > kMaxMessage) {
            std::lock_guard<std::mutex> lock(m_queueMutex);
            LogPrint("ERROR: Listener socket recvfrom() error");
            LogWinsockError(net::kErrorMessageSize);
            continue;
        }
        QueueDatagram(buffer, n, sender);
    }
    const int code = net::GetLastError();
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // Being stopped is no error.
        if (code != 10058) {
            LogPrint("ERROR: Listener socket recvfrom() error");
            LogWinsockError(code);
        }
        m_bListening = false;
        LogPrint("Listener thread exiting");
    }
}

void CNetsock::QueueDatagram(const uint8_t* pData, int nLength, uint32_t nSender)
{
    NETMSGNODE node;
    node.nSender = nSender;
    node.nLength = nLength;
    std::memcpy(node.data, pData, size_t(nLength));
    std::lock_guard<std::mutex> lock(m_queueMutex);
    // A sender faster than the main thread must not grow the queue without
    // end: the newest datagrams go, as a full socket buffer would drop them,
    // and the game sends its states again next frame anyway.
    if (m_queue.size() >= kMaxQueued) {
        if (!m_bDropping)
            LogPrint("ERROR: Input socket queue full, datagrams dropped");
        m_bDropping = true;
        return;
    }
    m_bDropping = false;
    m_queue.push_back(node);
}

int CNetsock::GetNetworkMsg(void* pBuffer, uint32_t* pSender)
{
    if (!m_bInput) {
        LogPrint("ERROR: CNetsock::GetNetworkMsg() requested on output socket");
        return 0;
    }
    if (!m_bValid) {
        LogPrint("ERROR: CNetsock::GetNetworkMsg() requested on broken socket");
        return 0;
    }
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (m_queue.empty())
        return 0;
    const NETMSGNODE& node = m_queue.front();
    std::memcpy(pBuffer, node.data, size_t(node.nLength));
    if (pSender)
        *pSender = node.nSender;
    const int n = node.nLength;
    m_queue.pop_front();
    return n;
}

int CNetsock::SendNetworkMsg(const void* pData, int nLength, uint32_t nAddress)
{
    if (m_bInput) {
        LogPrint("ERROR: CNetsock::SendNetworkMsg() requested on input socket");
        return 0;
    }
    if (!m_bValid) {
        LogPrint("ERROR: CNetsock::SendNetworkMsg() requested on broken socket");
        return 0;
    }
    if (nLength < 1 || nLength > kMaxMessage || !pData) {
        LogPrint("ERROR: CNetsock::SendNetworkMsg() bad output length");
        return 0;
    }
    if (nAddress)
        m_nAddress = nAddress;
    if (!m_pSocket->udp.SendTo(pData, nLength, m_nAddress, m_nPort)) {
        LogError("ERROR: CNetsock::SendNetworkMsg()", 0);
        return 0;
    }
    return 1;
}

bool CNetsock::AreAddressesKnown(const char* pszHost)
{
    // Both asked, so both lookups run at once.
    const bool bOwn = net::IsOwnAddressAnswered();
    const bool bPeer =
        !pszHost || IsDottedQuadText(pszHost) || net::IsNameAnswered(platform::fs::ToNativeName(pszHost).c_str());
    return bOwn && bPeer;
}

CNetsock* CNetsock::FindByName(const char* pszName)
{
    for (CNetsock* p = s_pHead; p && pszName; p = p->m_pNext)
        if (!p->m_strName.empty() && strcasecmp(p->m_strName.c_str(), pszName) == 0)
            return p;
    return nullptr;
}

void FormatIPAddress(uint32_t nAddress, std::string* pText)
{
    const auto* b = reinterpret_cast<const unsigned char*>(&nAddress);
    char text[20];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    *pText += text;
}

std::string FormatIPAddress(uint32_t nAddress)
{
    std::string text;
    FormatIPAddress(nAddress, &text);
    return text;
}

uint32_t ParseIPAddress(const char* pszText)
{
    if (!pszText)
        return 0;
    uint32_t address = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&address);
    const char* p = pszText;
    for (int i = 0; i < 4; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return 0;
        int value = 0;
        while (std::isdigit(static_cast<unsigned char>(*p))) {
            value = value * 10 + (*p++ - '0');
            if (value > 255)
                return 0;
        }
        bytes[i] = static_cast<unsigned char>(value);
        if (i < 3) {
            p = std::strchr(p, '.');
            if (!p)
                return 0;
            ++p;
        }
    }
    return address;
}

void LogWinsockError(int nCode)
{
    LogPrint(net::GetErrorText(nCode ? nCode : net::GetLastError()).c_str());
}
