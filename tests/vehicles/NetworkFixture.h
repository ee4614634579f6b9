// What the multiplayer tests share: loopback addresses of their own, a raw
// peer that speaks the game's datagrams from one of those addresses, and a
// course with a default vehicle record to race on.
#pragma once

#include "RaceFixture.h"

#include "platform/net/NameLookup.h"
#include "platform/net/UdpSocket.h"
#include "vehicles/NetMessage.h"
#include "vehicles/NetworkRole.h"
#include "vehicles/Netsock.h"
#include "vehicles/Player.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <netdb.h>
#include <string>
#include <thread>
#include <vector>

namespace vehicletest {

// 127.<process>.<test and host>, in network order. Every game socket uses
// port 8818, so tests running at the same time must never share an address:
// the second and third bytes come from the process id, which no two running
// processes share, and the last byte from the test's place in its process
// (sixteen hosts a test), so a socket a finished test left behind cannot
// answer the next one. 127.0.x.x stays free for the journeys' hosts.
inline uint32_t TestAddress(int nHost)
{
    static std::map<std::string, unsigned> hostSlots;
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    const unsigned slot = hostSlots.emplace(name, unsigned(hostSlots.size())).first->second % 15;
    const unsigned pid = unsigned(getpid());
    const unsigned process = ((1 + (pid >> 8) % 255) << 8) | (pid & 0xff);
    return htonl((127u << 24) | (process << 8) | (slot << 4) | (unsigned(nHost) & 0xf));
}

inline std::string TestAddressText(int nHost) { return FormatIPAddress(TestAddress(nHost)); }

// A game peer made of plain sockets: it receives at its address, port
// 8818, and sends from its address.
class RawPeer {
public:
    explicit RawPeer(uint32_t nAddress, bool bListen = true) : m_nAddress(nAddress)
    {
        m_out = Bound(nAddress, 0);
        if (bListen)
            m_in = Bound(nAddress, CNetsock::kPort);
    }
    ~RawPeer()
    {
        close(m_out);
        if (m_in >= 0)
            close(m_in);
    }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    uint32_t Address() const { return m_nAddress; }
    void SendRaw(const std::vector<uint8_t>& bytes, uint32_t nTo) const
    {
        sockaddr_in to = Where(nTo, CNetsock::kPort);
        sendto(m_out, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    void Send(const NETMESSAGE& msg, uint32_t nTo) const
    {
        uint8_t data[kNetMessageMax];
        const int n = EncodeNetMessage(msg, data);
        SendRaw(std::vector<uint8_t>(data, data + n), nTo);
    }
    // Every datagram waiting, decoded (undecodable ones come as type -1).
    std::vector<NETMESSAGE> Drain()
    {
        std::vector<NETMESSAGE> got;
        uint8_t data[512];
        for (;;) {
            const ssize_t n = recv(m_in, data, sizeof data, MSG_DONTWAIT);
            if (n < 0)
                return got;
            NETMESSAGE msg;
            if (!DecodeNetMessage(data, int(n), &msg, nullptr))
                msg.nType = -1;
            got.push_back(msg);
        }
    }

private:
    static sockaddr_in Where(uint32_t nAddress, int nPort)
    {
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(uint16_t(nPort));
        sa.sin_addr.s_addr = nAddress;
        return sa;
    }
    static int Bound(uint32_t nAddress, int nPort)
    {
        const int fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in sa = Where(nAddress, nPort);
        EXPECT_EQ(0, bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa)) << FormatIPAddress(nAddress);
        return fd;
    }

    uint32_t m_nAddress;
    int m_out = -1;
    int m_in = -1;
};

// A name server that knows some names and answers only once let go, as one
// the machine cannot reach keeps its asker waiting; it notes each thread
// that asked it. Let go at the latest after a few seconds, so a caller that
// waits on it in the test's own thread fails the test instead of hanging it.
class HeldNameServer {
public:
    explicit HeldNameServer(std::map<std::string, uint32_t> names) : m_names(std::move(names))
    {
        platform::net::SetNameServerForTests([this](const std::string& name, int* pResult) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_askers.push_back(std::this_thread::get_id());
            m_cv.wait_for(lock, std::chrono::seconds(3), [this] { return m_bReleased; });
            const auto it = m_names.find(name);
            *pResult = it == m_names.end() ? EAI_NONAME : 0;
            return it == m_names.end() ? 0u : it->second;
        });
    }
    ~HeldNameServer()
    {
        Release();
        platform::net::SetNameServerForTests(nullptr);
    }
    HeldNameServer(const HeldNameServer&) = delete;
    HeldNameServer& operator=(const HeldNameServer&) = delete;

    // From now on it answers at once.
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bReleased = true;
        m_cv.notify_all();
    }
    int TimesAsked()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return int(m_askers.size());
    }
    bool WasAskedBy(std::thread::id thread)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::find(m_askers.begin(), m_askers.end(), thread) != m_askers.end();
    }

private:
    std::map<std::string, uint32_t> m_names;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bReleased = false;
    std::vector<std::thread::id> m_askers;
};

inline float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    const D3DXVECTOR3 d = a - b;
    return D3DXVec3Length(&d);
}

inline NETMESSAGE Message(int nType, int nId = 0)
{
    NETMESSAGE msg;
    msg.nType = nType;
    msg.nId = nId;
    return msg;
}

inline int CountType(const std::vector<NETMESSAGE>& msgs, int nType)
{
    int n = 0;
    for (const NETMESSAGE& m : msgs)
        n += m.nType == nType ? 1 : 0;
    return n;
}

inline bool Logged(const std::string& text)
{
    for (const std::string& line : testsupport::LogLines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

class NetworkTest : public RaceTest {
protected:
    void SetUp() override
    {
        RaceTest::SetUp();
        platform::net::SetOwnAddressOverride(TestAddress(1), "racehost");
        CGameObject::SetGameMode(0);
    }
    void TearDown() override
    {
        ShutdownNetworking();
        CPlayer::DeleteAll();
        SetMaxPlayers(4);
        SetFillWithBots(0);
        platform::net::SetOwnAddressOverride(0, nullptr);
        RaceTest::TearDown();
    }

    // A course and a default vehicle record named "Quad".
    CMission* Track()
    {
        m_record = VehicleRecord();
        return Course({{30, 50}, {70, 50}, {70, 80}, {30, 80}});
    }

    // Frames of the game until the condition holds (true) or 10 s passed:
    // datagrams on a loaded machine (or under the sanitizers) can take
    // seconds to arrive.
    bool Until(const std::function<bool()>& done, float dt = kDt)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            Frame(dt);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // One frame as the application runs it: input, objects, output.
    void Frame(float dt = kDt, float throttle = 0)
    {
        CGameObject::IncrementFrameCount();
        m_time += dt;
        ProcessNetworkInput(m_time);
        CGameObject::FrameMoveAll(m_time, dt, 1);
        const float axes[3] = {throttle, 0, 0};
        SendNetworkOutput(m_time, axes, 0);
    }

    CMeshProperties* m_record = nullptr;
};

} // namespace vehicletest
