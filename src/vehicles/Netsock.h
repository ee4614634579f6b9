// The program's only network transport: a UDP socket on port 8818, of one
// of two kinds. An input socket is bound to the machine's own address and
// has a listener thread that queues every datagram it receives; the main
// thread takes them with GetNetworkMsg once per frame. An output socket
// sends datagrams to its peer, or to any other address at the same port;
// it is bound to the own address at a port the system chooses, so a peer
// knows the sender by its address alone and always answers at port 8818.
//
// Every failure is logged (never shown on screen) and leaves the socket
// invalid or the call refused; nothing here ends the program. The sockets
// form one list whose length is also the reference count of the network
// start-up. Addresses are IPv4 in network order, 0 meaning none.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

// One received datagram, sender and bytes.
struct NETMSGNODE {
    uint32_t nSender = 0;
    int nLength = 0;
    uint8_t data[256] = {};
};

class CNetsock {
public:
    static constexpr int kPort = 8818;
    static constexpr int kMaxMessage = 256;
    // Datagrams an input socket holds for the main thread; later ones are
    // dropped until it takes some. Several seconds of a full race's states,
    // so only a stalled or flooded program ever reaches it.
    static constexpr size_t kMaxQueued = 4096;

    // Input socket on the own address.
    explicit CNetsock(int nPort, const char* pszName = nullptr);
    // Output socket for a dotted quad or a host name (program text).
    CNetsock(const char* pszHost, int nPort, const char* pszName = nullptr);
    ~CNetsock();
    CNetsock(const CNetsock&) = delete;
    CNetsock& operator=(const CNetsock&) = delete;

    int IsValid() const { return m_bValid ? 1 : 0; }
    // Input sockets: the oldest queued datagram into pBuffer (256 bytes),
    // its sender through pSender; its length, or 0 when none is queued.
    int GetNetworkMsg(void* pBuffer, uint32_t* pSender);
    // Output sockets: one datagram of 1..256 bytes; a non-zero address
    // becomes the destination for this and every later send. 1 when sent.
    int SendNetworkMsg(const void* pData, int nLength, uint32_t nAddress);

    // Input socket: the own address; output socket: the peer's.
    uint32_t GetAddress() const { return m_nAddress; }
    // The machine's host name as program text.
    const char* GetHostName() const { return m_strHostName.c_str(); }
    // False once the listener has ended (or for an output socket).
    bool IsListening() const { return m_bListening; }

    // Whether the sockets for a peer (null: an input socket alone) are made
    // without waiting on a name server for the own address or the peer's
    // name; when not, the lookups they need are started and the caller asks
    // again later.
    static bool AreAddressesKnown(const char* pszHost);

    static CNetsock* FindByName(const char* pszName);
    static int GetCount() { return s_nCount; }
    static CNetsock* GetFirst() { return s_pHead; }

private:
    bool Initialize(const char* pszName);
    void CreateInput(int nPort);
    void CreateOutput(const char* pszHost);
    void Listen();
    void QueueDatagram(const uint8_t* pData, int nLength, uint32_t nSender);
    void LogLocked(const char* pszText);

    CNetsock* m_pPrev = nullptr;
    CNetsock* m_pNext = nullptr;
    struct Socket;
    Socket* m_pSocket = nullptr;
    bool m_bValid = false;
    bool m_bInput = false;
    std::string m_strName;
    uint32_t m_nAddress = 0;
    int m_nPort = kPort;
    std::string m_strHostName;
    std::thread m_listener;
    std::atomic<bool> m_bListening{false};
    std::mutex m_queueMutex;
    std::deque<NETMSGNODE> m_queue;
    // Set while arrivals are dropped, so a flood is logged once.
    bool m_bDropping = false;

    static CNetsock* s_pHead;
    static CNetsock* s_pTail;
    static int s_nCount;
};

// "%d.%d.%d.%d" of the address's bytes in memory order, appended to text.
void FormatIPAddress(uint32_t nAddress, std::string* pText);
std::string FormatIPAddress(uint32_t nAddress);
// Four decimal numbers 0..255 separated by "."; 0 on any failure. Text
// after the fourth number is ignored.
uint32_t ParseIPAddress(const char* pszText);
// Logs the text of a socket error; 0 for the thread's last one.
void LogWinsockError(int nCode);
