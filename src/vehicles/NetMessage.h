// The multiplayer game's datagrams, written and read field by field:
// little-endian, no padding, 32-bit IEEE floats, texts ended by a zero
// byte. Byte 3 holds the type; bytes 0..2 are written as zero and ignored.
//
// DecodeNetMessage checks a datagram whole before anything acts on it: the
// exact length of its type, texts ended inside it, finite and plausible
// numbers; controls are clamped to -1..1. A datagram that fails is refused
// with the reason, so no peer can crash or corrupt the game with one.
// Stands alone (no scene objects), so the fuzzer links it by itself.
#pragma once

#include <cstdint>
#include <string>

enum NETMESSAGETYPE {
    NETMSG_JOIN_REQUEST = 0x01,
    NETMSG_JOIN_CONFIRM = 0x02,
    NETMSG_SERVER_FULL = 0x03,
    NETMSG_JOIN_REJECTED = 0x04,
    NETMSG_ADD_PLAYER = 0x05,
    NETMSG_LEAVE_GAME = 0x06,
    NETMSG_REMOVE_PLAYER = 0x07,
    NETMSG_CHAT_MESSAGE = 0x08,
    NETMSG_PLAYER_QUERY = 0x09,
    NETMSG_VEHICLE_STATE = 0x0a,
    NETMSG_PLAYER_CONTROLS = 0x0b,
    NETMSG_NEXT_GATE = 0x0c,
    NETMSG_GATES_PASSED = 0x0d,
    NETMSG_COLLISION = 0x0e,
};

constexpr int kNetMessageMax = 256;
constexpr int kVehicleStateLength = 71;
constexpr int kPlayerControlsLength = 17;
constexpr int kCollisionLength = 22;
// Positions, speeds and strengths beyond this are no vehicle's.
constexpr float kNetMaxMagnitude = 1.0e6f;

// What any one message carries; each type fills its own fields.
struct NETMESSAGE {
    int nType = 0;
    int nId = 0;
    // ADD_PLAYER: lap count and target gate (also NEXT_GATE's gate).
    int nLaps = 0;
    int nGate = 0;
    // JOIN_REQUEST, ADD_PLAYER: player and vehicle names; CHAT_MESSAGE: text.
    std::string strName;
    std::string strVehicle;
    // VEHICLE_STATE.
    float fTime = 0;
    float afRotation[9] = {};
    float afPosition[3] = {};
    float afVelocity[3] = {};
    float afAngularVelocity[3] = {};
    float fSteerAngle = 0;
    float fWheelie = 0;
    float fSkid = 0;
    // PLAYER_CONTROLS.
    float fThrottle = 0;
    float fSteering = 0;
    float fLean = 0;
    int nReverse = 0;
    // COLLISION (position in afPosition).
    float fStrength = 0;
};

// True when the datagram is sound; otherwise pError says why.
bool DecodeNetMessage(const uint8_t* pData, int nLength, NETMESSAGE* pOut, std::string* pError);
// The type byte of a datagram of at least 4 bytes.
inline int GetNetMessageType(const uint8_t* pData) { return pData[3]; }

// Writers: each fills pOut (256 bytes) from the message's fields of its
// type and returns the length, or 0 when the texts do not fit.
int EncodeNetMessage(const NETMESSAGE& msg, uint8_t* pOut);
