// The game's datagrams byte by byte, and the checks every received one
// passes before anything acts on it.
#include "vehicles/NetMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Goes through a buffer of kNetMessageMax bytes and keeps just the count the encoder returns, so a
// message it declines with 0 comes back as an empty vector.
std::vector<uint8_t> Encode(const NETMESSAGE& msg)
{
    uint8_t data[kNetMessageMax];
    const int n = EncodeNetMessage(msg, data);
    return std::vector<uint8_t>(data, data + n);
}

// Sample values shared by the tests. The id 0x0102 has two different bytes, so a swapped byte
// order shows up: little-endian puts 2 before 1.
NETMESSAGE Of(int type)
{
    NETMESSAGE m;
    m.nType = type;
    m.nId = 0x0102;
    m.nLaps = 3;
    m.nGate = 5;
    m.strName = "ab";
    m.strVehicle = "Q";
    return m;
}

// The float's bit pattern, so that a float on the wire is compared exactly. Copying with memcpy
// avoids the undefined behaviour of reading a float through an integer pointer.
uint32_t Bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

TEST(NetMessage, eachTypeHasItsLengthAndItsFieldsAtTheirOffsetsLittleEndian)
{
    // Byte 3 holds the type. After it come 16-bit numbers, low byte first, and texts each ended by
    // a zero: laps 3 is 3, 0 and "ab" is 'a', 'b', 0.
    struct Case {
        int type;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {NETMSG_JOIN_REQUEST, {0, 0, 0, 1, 'a', 'b', 0, 'Q', 0}},
        {NETMSG_JOIN_CONFIRM, {0, 0, 0, 2, 2, 1}},
        {NETMSG_SERVER_FULL, {0, 0, 0, 3}},
        {NETMSG_JOIN_REJECTED, {0, 0, 0, 4}},
        {NETMSG_ADD_PLAYER, {0, 0, 0, 5, 2, 1, 3, 0, 5, 0, 'a', 'b', 0, 'Q', 0}},
        {NETMSG_LEAVE_GAME, {0, 0, 0, 6}},
        {NETMSG_REMOVE_PLAYER, {0, 0, 0, 7, 2, 1}},
        {NETMSG_CHAT_MESSAGE, {0, 0, 0, 8, 2, 1, 'a', 'b', 0}},
        {NETMSG_PLAYER_QUERY, {0, 0, 0, 9, 2, 1}},
        {NETMSG_NEXT_GATE, {0, 0, 0, 0x0c, 5, 0}},
        {NETMSG_GATES_PASSED, {0, 0, 0, 0x0d, 2, 1, 3, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.bytes, Encode(Of(c.type))) << c.type;
        NETMESSAGE back;
        std::string why;
        ASSERT_TRUE(DecodeNetMessage(c.bytes.data(), int(c.bytes.size()), &back, &why)) << c.type << why;
        EXPECT_EQ(c.type, back.nType);
    }
}

TEST(NetMessage, aVehicleStateIs71BytesWithTruncatedRotationWheelieAndSkid)
{
    NETMESSAGE m = Of(NETMSG_VEHICLE_STATE);
    m.nId = -2;
    m.fTime = 12.5f;
    // Chosen to tell truncation from rounding at a scale of 32767: 0.5 gives 16383.5 and is sent
    // as 16383, and -0.99999 gives about -32766.7 and is sent as -32766, toward zero.
    const float rotation[9] = {1, 0.5f, -0.99999f, 0, -1, 0.3333f, 0, 0, 1};
    std::memcpy(m.afRotation, rotation, sizeof rotation);
    m.afPosition[0] = 100.25f, m.afPosition[1] = -3, m.afPosition[2] = 7;
    m.afVelocity[0] = 1, m.afAngularVelocity[2] = 0.5f;
    m.fSteerAngle = 0.25f;
    m.fWheelie = 0.0128f;
    m.fSkid = 0.5f;
    const std::vector<uint8_t> b = Encode(m);
    // Fatal on a mismatch, because the reads below index up to byte 70.
    ASSERT_EQ(size_t(kVehicleStateLength), b.size());
    // The cast to int16_t brings the sign back: bytes fe ff make 0xfffe, which reads as -2.
    auto i16 = [&](size_t o) { return int(int16_t(uint16_t(b[o] | (b[o + 1] << 8)))); };
    // The top byte is widened to unsigned before the shift by 24, which could otherwise run into
    // the sign bit of an int.
    auto u32 = [&](size_t o) { return uint32_t(b[o] | (b[o + 1] << 8) | (b[o + 2] << 16) | (uint32_t(b[o + 3]) << 24)); };
    EXPECT_EQ(-2, i16(4));
    EXPECT_EQ(Bits(12.5f), u32(6));
    const int truncated[9] = {32767, 16383, -32766, 0, -32767, 10921, 0, 0, 32767};
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(truncated[k], i16(10 + 2 * size_t(k))) << "rotation element " << k;
    EXPECT_EQ(Bits(100.25f), u32(28));
    EXPECT_EQ(Bits(-3.0f), u32(32));
    EXPECT_EQ(Bits(1.0f), u32(40));
    // The third angular velocity component: the vector starts at 52, after the velocity's 12 bytes
    // from 40, and its last float is 8 further on.
    EXPECT_EQ(Bits(0.5f), u32(60));
    EXPECT_EQ(Bits(0.25f), u32(64));
    // 0.0128 x 1000 is 12.8, and 0.5 x 255 below is 127.5; both lose their fraction.
    EXPECT_EQ(12, i16(68)) << "wheelie x 1000, truncated";
    EXPECT_EQ(127, b[70]) << "skid x 255, truncated";

    NETMESSAGE back;
    ASSERT_TRUE(DecodeNetMessage(b.data(), int(b.size()), &back, nullptr));
    // Decoding divides by the same scale, so what was cut off stays lost: 0.5 returns as
    // 16383/32767 and the wheelie as 0.012.
    EXPECT_NEAR(16383.0f / 32767.0f, back.afRotation[1], 1e-6f);
    EXPECT_FLOAT_EQ(0.012f, back.fWheelie);
    EXPECT_FLOAT_EQ(127.0f / 255.0f, back.fSkid);
    EXPECT_EQ(-2, back.nId);
}

TEST(NetMessage, controlsAndCollisionsHaveTheirLengths)
{
    NETMESSAGE c = Of(NETMSG_PLAYER_CONTROLS);
    c.fThrottle = 0.75f, c.fSteering = -0.5f, c.fLean = 0.25f, c.nReverse = 1;
    const std::vector<uint8_t> controls = Encode(c);
    ASSERT_EQ(size_t(kPlayerControlsLength), controls.size());
    // The reverse flag follows the 4 leading bytes and three floats of 4 bytes each: 4 + 12 = 16.
    EXPECT_EQ(1, controls[16]);
    NETMESSAGE k = Of(NETMSG_COLLISION);
    k.fStrength = 1;
    k.afPosition[2] = 4;
    EXPECT_EQ(size_t(kCollisionLength), Encode(k).size());
}

TEST(NetMessage, malformedDatagramsAreRefusedWithTheirReason)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"3 bytes", {0, 0, 0}},
        {"type 0x0f", {0, 0, 0, 0x0f}},
        {"type 0", {0, 0, 0, 0}},
        {"300 bytes", std::vector<uint8_t>(300, 0)},
        {"an unterminated join", {0, 0, 0, 1, 'a', 'b'}},
        {"a join with one text", {0, 0, 0, 1, 'a', 0}},
        {"an unterminated chat", {0, 0, 0, 8, 0, 0, 'h', 'i'}},
        {"an add-player without its vehicle name", {0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 'a', 0}},
    };
    // Every fixed-length type one byte short and one byte long.
    for (int type : {2, 3, 4, 6, 7, 9, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e}) {
        std::vector<uint8_t> whole = Encode(Of(type));
        std::vector<uint8_t> shorter(whole.begin(), whole.end() - 1);
        // Types that are only 4 bytes long would shrink to 3 and lose their type byte, a case the
        // list already has.
        if (shorter.size() >= 4)
            cases.push_back({"one byte short", shorter});
        // A surplus byte must be refused too, so the length has to match exactly and not merely
        // suffice.
        whole.push_back(0);
        cases.push_back({"one byte long", whole});
    }
    // NaN compares false with everything, so a plain "greater than the limit" test would let it
    // through; 1e9 is finite but out of range.
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e9f};
    for (float f : bad) {
        NETMESSAGE s = Of(NETMSG_VEHICLE_STATE);
        s.afPosition[1] = f;
        cases.push_back({"a state beyond any terrain", Encode(s)});
        NETMESSAGE k = Of(NETMSG_COLLISION);
        k.fStrength = f;
        cases.push_back({"a collision of no strength", Encode(k)});
    }
    // Unlike an infinite control, which is clamped to full travel, NaN has no nearest limit and
    // the whole datagram is refused.
    NETMESSAGE nan = Of(NETMSG_PLAYER_CONTROLS);
    nan.fSteering = std::numeric_limits<float>::quiet_NaN();
    cases.push_back({"NaN controls", Encode(nan)});
    for (const Case& c : cases) {
        NETMESSAGE m;
        std::string why;
        EXPECT_FALSE(DecodeNetMessage(c.bytes.data(), int(c.bytes.size()), &m, &why)) << c.what;
        // The reason must be filled in on every refusal; its wording is left open.
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

TEST(NetMessage, controlsBeyondFullTravelAreClampedAndBytesZeroToTwoIgnored)
{
    NETMESSAGE c = Of(NETMSG_PLAYER_CONTROLS);
    c.fThrottle = 1e9f, c.fSteering = -std::numeric_limits<float>::infinity(), c.fLean = 0.5f;
    std::vector<uint8_t> bytes = Encode(c);
    // Overwrites the three bytes before the type. The type must still be recognised, so it is read
    // from byte 3 alone.
    bytes[0] = 0xff, bytes[1] = 0x12, bytes[2] = 0x34;
    NETMESSAGE m;
    ASSERT_TRUE(DecodeNetMessage(bytes.data(), int(bytes.size()), &m, nullptr));
    EXPECT_EQ(NETMSG_PLAYER_CONTROLS, m.nType);
    EXPECT_EQ(1.0f, m.fThrottle);
    EXPECT_EQ(-1.0f, m.fSteering);
    EXPECT_EQ(0.5f, m.fLean);
}

TEST(NetMessage, namesThatDoNotFitOneDatagramAreNotWritten)
{
    NETMESSAGE join = Of(NETMSG_JOIN_REQUEST);
    join.strName = std::string(125, 'n');
    join.strVehicle = std::string(125, 'v');
    // 4 leading bytes plus two texts of 125 characters, each with its ending zero: 4 + 126 + 126 =
    // 256. One character more makes 257, and the encoder returns 0 instead of cutting a name
    // short.
    EXPECT_EQ(256, EncodeNetMessage(join, std::vector<uint8_t>(256).data())) << "250 characters fit";
    join.strVehicle += "v";
    EXPECT_EQ(0, EncodeNetMessage(join, std::vector<uint8_t>(256).data()));
}

} // namespace
