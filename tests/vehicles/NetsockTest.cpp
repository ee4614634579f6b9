// The UDP sockets on the loopback: what is sent arrives whole, lengths
// outside 1..256 are refused, a stray datagram is dropped without deafening
// the listener, a second bind fails with its text, and deleting a socket
// whose listener waits returns at once.
#include "NetworkFixture.h"

#include "support/TempFolder.h"

#include <chrono>
#include <fstream>

namespace vehicletest {
namespace {

// These tests run real CNetsock objects over 127.x.x.x and check both what they return and what
// they log. An input socket fills its queue from a listener thread, so a test polls with Receive()
// instead of expecting a datagram right after a send. A socket keeps the own address that is set
// when it is constructed, so a test changes the override between constructors to put several hosts
// in one process. RawPeer stands in wherever a test needs datagrams that CNetsock itself would
// refuse to send.
class NetsockTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Logged() searches the whole log, so lines left from an earlier test would satisfy or
        // spoil the checks of this one.
        testsupport::StartEmptyLog();
        platform::net::SetOwnAddressOverride(TestAddress(1), "sockhost");
    }
    void TearDown() override { platform::net::SetOwnAddressOverride(0, nullptr); }

    // The next datagram the socket queued, waiting up to a second.
    static int Receive(CNetsock* in, uint8_t* buffer, uint32_t* sender)
    {
        // 500 tries of 2 ms make the second. Running out returns 0, the same value as an empty
        // queue, so callers compare with the length they expect.
        for (int i = 0; i < 500; ++i) {
            if (const int n = in->GetNetworkMsg(buffer, sender))
                return n;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return 0;
    }
};

TEST_F(NetsockTest, datagramsOfOneTo256BytesArriveWholeWithTheirSenderAndOthersAreRefused)
{
    CNetsock in(CNetsock::kPort);
    ASSERT_TRUE(in.IsValid());
    // The input socket already listens at host 1. Changing the override here makes only the output
    // socket send from host 2, which the sender check below relies on.
    platform::net::SetOwnAddressOverride(TestAddress(2), "sender");
    CNetsock out(TestAddressText(1).c_str(), CNetsock::kPort);
    ASSERT_TRUE(out.IsValid());
    struct Case {
        int length;
        bool sent;
    } cases[] = {{0, false}, {1, true}, {256, true}, {257, false}};
    for (const Case& c : cases) {
        testsupport::StartEmptyLog();
        // At least one byte is allocated, so the zero length case still passes a real pointer and
        // is refused for its length alone.
        std::vector<uint8_t> data(size_t(std::max(c.length, 1)));
        // Since 7 is odd, the 256 values are all different (1, 8, 15, ...), so a shifted or cut
        // payload cannot compare equal.
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = uint8_t(i * 7 + 1);
        EXPECT_EQ(c.sent ? 1 : 0, out.SendNetworkMsg(data.data(), c.length, 0)) << c.length;
        // Checked both ways: a refused length must log the line and an accepted one must not,
        // which is why the log is emptied for each case.
        EXPECT_EQ(!c.sent, Logged("ERROR: CNetsock::SendNetworkMsg() bad output length")) << c.length;
        if (!c.sent)
            continue;
        uint8_t buffer[CNetsock::kMaxMessage] = {};
        uint32_t sender = 0;
        ASSERT_EQ(c.length, Receive(&in, buffer, &sender));
        EXPECT_EQ(TestAddress(2), sender);
        EXPECT_EQ(0, std::memcmp(buffer, data.data(), size_t(c.length)));
    }
    uint8_t buffer[CNetsock::kMaxMessage];
    EXPECT_EQ(0, in.GetNetworkMsg(buffer, nullptr)) << "the queue is empty";
    // The direction is fixed by the constructor. The wrong call on either kind of socket returns 0
    // and logs its own error.
    EXPECT_EQ(0, in.SendNetworkMsg(buffer, 1, 0));
    EXPECT_TRUE(Logged("ERROR: CNetsock::SendNetworkMsg() requested on input socket"));
    EXPECT_EQ(0, out.GetNetworkMsg(buffer, nullptr));
    EXPECT_TRUE(Logged("ERROR: CNetsock::GetNetworkMsg() requested on output socket"));
}

TEST_F(NetsockTest, anEmptyOrOversizeDatagramIsLoggedAndDroppedAndReceptionGoesOn)
{
    CNetsock in(CNetsock::kPort);
    ASSERT_TRUE(in.IsValid());
    // The false means no listening socket: this peer only sends.
    RawPeer stray(TestAddress(9), false);
    stray.SendRaw({}, TestAddress(1));
    stray.SendRaw(std::vector<uint8_t>(300, 0x55), TestAddress(1));
    // The good datagram goes last. When the first thing taken from the queue is 3 bytes long, both
    // strays were passed over and the listener outlived them.
    stray.SendRaw({1, 2, 3}, TestAddress(1));
    uint8_t buffer[CNetsock::kMaxMessage];
    uint32_t sender = 0;
    ASSERT_EQ(3, Receive(&in, buffer, &sender)) << "the datagram after the stray ones";
    EXPECT_EQ(3, buffer[2]);
    EXPECT_TRUE(in.IsListening());
    EXPECT_TRUE(Logged("ERROR: Listener socket received an empty datagram"));
    EXPECT_TRUE(Logged(platform::net::GetErrorText(platform::net::kErrorMessageSize)));
    EXPECT_EQ(0, in.GetNetworkMsg(buffer, &sender));
}

// Counts whole lines that match exactly, where Logged() only tells whether some line contains the
// text. The flood test needs the number to tell one report from one per datagram.
int QueueFullLines()
{
    int lines = 0;
    for (const std::string& line : testsupport::LogLines())
        lines += line == "ERROR: Input socket queue full, datagrams dropped";
    return lines;
}

TEST_F(NetsockTest, aFloodTheMainThreadDoesNotTakeIsCutAtTheQueueBoundAndLoggedOnce)
{
    CNetsock in(CNetsock::kPort);
    ASSERT_TRUE(in.IsValid());
    RawPeer flood(TestAddress(9), false);
    // The system drops datagrams of its own when the listener falls behind
    // (a loaded machine), so the flood goes on until the queue says it is
    // full, then a hundred more that must not be kept.
    int sent = 0;
    // The hundred extra datagrams bring the highest possible count to 60100, still below 65536, so
    // no number wraps and the order check stays valid.
    const int most = 60000; // the numbers are sixteen bits
    // The conditions short-circuit: the log is searched only once kMaxQueued datagrams are out,
    // and then only at each multiple of 256, because reading it for every datagram would slow the
    // flood.
    while (sent < most && (sent < int(CNetsock::kMaxQueued) || sent % 256 != 0 || QueueFullLines() == 0)) {
        // The number travels low byte first: 300 goes out as 44, 1 and is read back below as 44 |
        // 1 << 8 = 300.
        const auto n = uint16_t(sent++);
        flood.SendRaw({uint8_t(n & 0xff), uint8_t(n >> 8)}, TestAddress(1));
        // Paced so the socket's own buffer does not overflow first.
        if (sent % 16 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_LT(sent, most) << "the queue never filled";
    // The queue has reported itself full and nothing has been taken from it, so this number and
    // those after it must not turn up in the queue.
    const int lastKept = sent;
    for (int i = 0; i < 100; ++i) {
        const auto n = uint16_t(sent++);
        flood.SendRaw({uint8_t(n & 0xff), uint8_t(n >> 8)}, TestAddress(1));
    }
    // Gives the listener time to meet the last hundred before the queue is emptied. Otherwise they
    // could find room and be kept.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    uint8_t buffer[CNetsock::kMaxMessage];
    int taken = 0, last = -1;
    bool inOrder = true;
    // On a loaded machine the system may still drop a few before the queue
    // sees them; those kept must be the oldest, in the order sent.
    while (in.GetNetworkMsg(buffer, nullptr) == 2) {
        const int number = buffer[0] | buffer[1] << 8;
        // Numbers must rise but may skip: 5 then 7 passes, 7 then 5 fails, and so does a number
        // from the last hundred.
        inOrder &= number > last && number < lastKept;
        last = number;
        ++taken;
    }
    EXPECT_EQ(int(CNetsock::kMaxQueued), taken) << "the oldest are kept";
    EXPECT_TRUE(inOrder);
    // More than a hundred datagrams may have been dropped, yet the line appears once.
    EXPECT_EQ(1, QueueFullLines());

    // Once taken, the queue fills again.
    flood.SendRaw({7, 0}, TestAddress(1));
    uint32_t sender = 0;
    EXPECT_EQ(2, Receive(&in, buffer, &sender));
    EXPECT_EQ(TestAddress(9), sender);
}

TEST_F(NetsockTest, aSendWithAnAddressChangesTheDestinationForLaterSends)
{
    // Both listeners use the same port. They can coexist because the override gives each its own
    // address.
    CNetsock first(CNetsock::kPort);
    platform::net::SetOwnAddressOverride(TestAddress(3), "second");
    CNetsock second(CNetsock::kPort);
    ASSERT_TRUE(first.IsValid() && second.IsValid());
    CNetsock out(TestAddressText(1).c_str(), CNetsock::kPort);
    const uint8_t one = 1;
    ASSERT_EQ(1, out.SendNetworkMsg(&one, 1, TestAddress(3)));
    // A zero address means no change, so this one follows the previous send to host 3 and not the
    // address given to the constructor.
    ASSERT_EQ(1, out.SendNetworkMsg(&one, 1, 0));
    uint8_t buffer[CNetsock::kMaxMessage];
    EXPECT_EQ(1, Receive(&second, buffer, nullptr));
    EXPECT_EQ(1, Receive(&second, buffer, nullptr));
    // An absence is checked next, so a misdirected datagram first gets time to arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(0, first.GetNetworkMsg(buffer, nullptr));
}

TEST_F(NetsockTest, aSecondSocketOnTheSameAddressFailsToBindWithTheAddressInUseText)
{
    CNetsock first(CNetsock::kPort);
    ASSERT_TRUE(first.IsValid());
    // The first socket's listener says it started from its own thread; the
    // log is emptied after that, or its line may fall among the second's.
    for (int i = 0; i < 2500 && !Logged("Listener thread starting"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(Logged("Listener thread starting"));
    testsupport::StartEmptyLog();
    auto* second = new CNetsock(CNetsock::kPort);
    EXPECT_FALSE(second->IsValid());
    // The bind error and the system's text must be the last two lines, in that order, so nothing
    // may be logged between them or after them.
    const std::vector<std::string> lines = testsupport::LogLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ("ERROR: Failed to bind input socket", lines[lines.size() - 2]);
    EXPECT_EQ(platform::net::GetErrorText(platform::net::kErrorAddressInUse), lines.back());
    EXPECT_EQ(2, CNetsock::GetCount()) << "a failed socket is listed until deleted";
    delete second;
    EXPECT_EQ(1, CNetsock::GetCount());
}

TEST_F(NetsockTest, deletingASocketWhoseListenerWaitsReturnsAtOnce)
{
    auto* in = new CNetsock(CNetsock::kPort);
    ASSERT_TRUE(in->IsValid());
    // Lets the listener thread get into its wait, the state in which a deletion could hang.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto start = std::chrono::steady_clock::now();
    delete in;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(0, CNetsock::GetCount());
    EXPECT_TRUE(Logged("Networking shut down"));
}

TEST_F(NetsockTest, theNetworkStartsWithTheFirstSocketAndShutsDownWithTheLastOnce)
{
    // The second round shows that the network can start again after a full shutdown.
    for (int round = 0; round < 2; ++round) {
        testsupport::StartEmptyLog();
        auto* a = new CNetsock(TestAddressText(5).c_str(), CNetsock::kPort);
        auto* b = new CNetsock(TestAddressText(6).c_str(), CNetsock::kPort);
        // The other socket still lives here, so this deletion must not shut the network down. The
        // count of one below would catch it.
        delete a;
        delete b;
        int startups = 0, shutdowns = 0;
        for (const std::string& line : testsupport::LogLines()) {
            startups += line == "Networking startup succeeded";
            shutdowns += line == "Networking shut down";
        }
        EXPECT_EQ(1, startups) << round;
        EXPECT_EQ(1, shutdowns) << round;
    }
}

TEST(IPAddressText, badAddressesReadAsZeroAndTextAfterTheFourthNumberIsIgnored)
{
    struct Case {
        const char* text;
        const char* read;
    } cases[] = {
        {"0.0.0.0", "0.0.0.0"}, {"1.2.3", "0.0.0.0"},         {"1.2.3.", "0.0.0.0"},
        {"256.1.1.1", "0.0.0.0"}, {"1..2.3", "0.0.0.0"},      {"", "0.0.0.0"},
        {"10.0.0.7", "10.0.0.7"}, {"10.0.0.7.9", "10.0.0.7"}, {"192.168.255.1", "192.168.255.1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.read, FormatIPAddress(ParseIPAddress(c.text))) << c.text;
    // The form with a string pointer appends to the string and keeps what it already holds.
    std::string text = "at ";
    FormatIPAddress(ParseIPAddress("1.2.3.4"), &text);
    EXPECT_EQ("at 1.2.3.4", text);
}

TEST_F(NetsockTest, anOutputSocketResolvesAHostNameAndRefusesABadAddress)
{
    struct Case {
        const char* host;
        bool valid;
        const char* line;
    } cases[] = {
        {"1.2.3", false, "ERROR: Bad IP address format"},
        {"0.0.0.0", false, "ERROR: Bad IP address format"},
        {"localhost", true, "Output socket created for 127.0.0.1"},
        {"no-such-host.invalid", false, "ERROR: Bad host name"},
    };
    for (const Case& c : cases) {
        testsupport::StartEmptyLog();
        CNetsock out(c.host, CNetsock::kPort);
        EXPECT_EQ(c.valid, out.IsValid() != 0) << c.host;
        EXPECT_TRUE(Logged(c.line)) << c.host;
    }
    EXPECT_EQ("Unknown Winsock error (12345).", platform::net::GetErrorText(12345));
}

// A name server may keep its asker waiting for many seconds: a dotted quad
// and a name of the hosts file never wait on it, and any other name is
// looked up on a thread of its own, whose answer then comes at once.
TEST_F(NetsockTest, onlyANameOutsideTheHostsFileWaitsOnTheNameServerAndItsAnswerIsKept)
{
    testsupport::TempFolder folder;
    const std::string hosts = folder.File("hosts");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read. It covers a trailing comment, tab and space separators, names in another case, an
    // IPv6 line to skip for beta, and a second alpha whose address must lose to the first.
    std::ofstream(hosts) << "# the race\n"
                            "10.1.2.3\talpha Alpha-Lane # the first\n"
                            "::1 beta\n"
                            "\n"
                            "10.9.9.9 beta\n"
                            "10.1.2.4 ALPHA\n";
    platform::net::SetHostsFileForTests(hosts.c_str());
    HeldNameServer names({{"gamma", ParseIPAddress("10.7.7.7")}});
    struct Case {
        const char* name;
        const char* address;
        bool waits;
    } cases[] = {
        {"alpha", "10.1.2.3", false}, {"alpha-lane", "10.1.2.3", false}, {"beta", "10.9.9.9", false},
        {"10.0.0.7", "10.0.0.7", false}, {"gamma", "10.7.7.7", true}, {"delta", "0.0.0.0", true},
    };
    for (const Case& c : cases) {
        const int asked = names.TimesAsked();
        // For gamma and delta this is the only call made while the server is held. Resolving them
        // here could block the test's own thread.
        EXPECT_EQ(!c.waits, platform::net::IsNameAnswered(c.name)) << c.name;
        if (!c.waits) {
            EXPECT_EQ(c.address, FormatIPAddress(platform::net::ResolveHostName(c.name))) << c.name;
            EXPECT_EQ(asked, names.TimesAsked()) << c.name;
        }
    }
    EXPECT_FALSE(names.WasAskedBy(std::this_thread::get_id()));
    names.Release();
    for (const Case& c : cases) {
        if (!c.waits)
            continue;
        // The wait is bounded, so the loop may also end without an answer. The check after it
        // tells the two apart.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!platform::net::IsNameAnswered(c.name) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(platform::net::IsNameAnswered(c.name)) << c.name;
        const int asked = names.TimesAsked();
        EXPECT_EQ(c.address, FormatIPAddress(platform::net::ResolveHostName(c.name))) << c.name;
        EXPECT_EQ(asked, names.TimesAsked()) << c.name << " was asked again";
    }
    EXPECT_EQ(11001, platform::net::GetLastError()) << "the unknown name's error comes with its kept answer";
    // The path is a setting outside the test and its folder is about to go. The test uses EXPECT
    // throughout, so no failed check returns before this line.
    platform::net::SetHostsFileForTests(nullptr);
}

} // namespace
} // namespace vehicletest
