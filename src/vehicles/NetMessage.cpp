/*
 * Converts NETMESSAGE structs to datagrams and back. Decoding settles the type and length first
 * and then lets DecodeBody pull fields through a Reader; encoding writes the four header bytes and
 * lets EncodeBody push fields through a Writer. The two body switches must handle the same fields
 * in the same order, and the length tables must agree with them. The Reader's number methods do
 * not check the end of the data, so the length test has to come before any of them.
 */
#include "vehicles/NetMessage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The fixed length of each type; 0 for the types carrying texts.
int FixedLength(int nType)
{
    // Lengths include the four header bytes: a lone 16-bit id makes 4 + 2 = 6, and GATES_PASSED
    // with two such numbers makes 8.
    switch (nType) {
    case NETMSG_JOIN_CONFIRM: return 6;
    case NETMSG_SERVER_FULL:
    case NETMSG_JOIN_REJECTED:
    case NETMSG_LEAVE_GAME: return 4;
    case NETMSG_REMOVE_PLAYER:
    case NETMSG_PLAYER_QUERY:
    case NETMSG_NEXT_GATE: return 6;
    // 71 = 4 header + 2 id + 4 time + 18 rotation + 36 for three vectors + 4 steering + 2 wheelie
    // + 1 skid.
    case NETMSG_VEHICLE_STATE: return kVehicleStateLength;
    case NETMSG_PLAYER_CONTROLS: return kPlayerControlsLength;
    case NETMSG_GATES_PASSED: return 8;
    case NETMSG_COLLISION: return kCollisionLength;
    default: return 0;
    }
}

// Appends to a buffer the caller owns, which must hold kNetMessageMax bytes. Only Text checks for
// room; the numbers rely on coming before the texts or in short fixed-length messages.
class Writer {
public:
    explicit Writer(uint8_t* p) : m_p(p) {}
    void U8(int v) { Put(uint32_t(v), 1); }
    void I16(int v) { Put(uint32_t(uint16_t(int16_t(v))), 2); }
    void F32(float f)
    {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        Put(bits, 4);
    }
    bool Text(const std::string& s)
    {
        // The extra 1 is the ending zero. After 10 bytes a text of 245 characters just fits: 10 +
        // 245 + 1 = 256.
        if (m_n + int(s.size()) + 1 > kNetMessageMax)
            return false;
        std::memcpy(m_p + m_n, s.c_str(), s.size() + 1);
        m_n += int(s.size()) + 1;
        return true;
    }
    int Length() const { return m_n; }

private:
    void Put(uint32_t v, int nBytes)
    {
        // Lowest byte first whatever the machine's own order: 0x1234 goes out as 34 12.
        for (int i = 0; i < nBytes; ++i)
            m_p[m_n++] = uint8_t(v >> (8 * i));
    }
    uint8_t* m_p;
    int m_n = 0;
};

// Walks a datagram it does not own, starting at byte 4, just past the header.
class Reader {
public:
    Reader(const uint8_t* p, int n) : m_p(p), m_end(n) {}
    int U8() { return int(Get(1)); }
    // The narrowing to 16 bits restores the sign: bytes FE FF give 0xFFFE, which is -2.
    int I16() { return int(int16_t(uint16_t(Get(2)))); }
    float F32()
    {
        const uint32_t bits = Get(4);
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    // False when no zero byte ends the text inside the datagram.
    bool Text(std::string* pOut)
    {
        // The search stops at the end of the datagram. If an earlier text used up all the bytes,
        // the length is 0 and nothing is found.
        const void* zero = std::memchr(m_p + m_n, 0, size_t(m_end - m_n));
        if (!zero)
            return false;
        const int len = int(static_cast<const uint8_t*>(zero) - (m_p + m_n));
        pOut->assign(reinterpret_cast<const char*>(m_p + m_n), size_t(len));
        m_n += len + 1;
        return true;
    }
    void Seek(int n) { m_n = n; }

private:
    uint32_t Get(int nBytes)
    {
        uint32_t v = 0;
        for (int i = 0; i < nBytes; ++i)
            v |= uint32_t(m_p[m_n++]) << (8 * i);
        return v;
    }
    const uint8_t* m_p;
    int m_end;
    int m_n = 4;
};

// Rejects NaN and both infinities as well as large values; the limit itself passes.
bool Plausible(float f) { return std::isfinite(f) && std::fabs(f) <= kNetMaxMagnitude; }

bool AllPlausible(const float* p, int n) { return std::all_of(p, p + n, Plausible); }

float ClampControl(float f) { return std::clamp(f, -1.0f, 1.0f); }

// Returns false in every case, so a decoder can store the reason and give up in one statement.
// pError may be null.
bool Fail(std::string* pError, const char* pszWhy)
{
    if (pError)
        *pError = pszWhy;
    return false;
}

bool DecodeTexts(Reader* r, NETMESSAGE* m, std::string* pError)
{
    if (!r->Text(&m->strName) || !r->Text(&m->strVehicle))
        return Fail(pError, "text not ended inside the message");
    return true;
}

bool DecodeVehicleState(Reader* r, NETMESSAGE* m, std::string* pError)
{
    m->nId = r->I16();
    m->fTime = r->F32();
    // Nine 16-bit fractions: 32767 reads as 1.0 and 16383 as about 0.5.
    for (float& f : m->afRotation)
        f = float(r->I16()) / 32767.0f;
    for (float& f : m->afPosition)
        f = r->F32();
    for (float& f : m->afVelocity)
        f = r->F32();
    for (float& f : m->afAngularVelocity)
        f = r->F32();
    m->fSteerAngle = r->F32();
    // Sent in thousandths, so 500 reads as 0.5; the skid below is sent in 255ths.
    m->fWheelie = float(r->I16()) / 1000.0f;
    m->fSkid = float(r->U8()) / 255.0f;
    if (!AllPlausible(m->afPosition, 3) || !AllPlausible(m->afVelocity, 3) || !AllPlausible(m->afAngularVelocity, 3)
        || !Plausible(m->fSteerAngle))
        return Fail(pError, "vehicle state out of range");
    return true;
}

bool DecodeControls(Reader* r, NETMESSAGE* m, std::string* pError)
{
    m->fThrottle = r->F32();
    m->fSteering = r->F32();
    m->fLean = r->F32();
    m->nReverse = r->U8() ? 1 : 0;
    // Has to come before the clamps, because std::clamp hands NaN back unchanged. Infinities need
    // no refusal: they clamp to -1 or 1.
    if (std::isnan(m->fThrottle) || std::isnan(m->fSteering) || std::isnan(m->fLean))
        return Fail(pError, "controls not a number");
    m->fThrottle = ClampControl(m->fThrottle);
    m->fSteering = ClampControl(m->fSteering);
    m->fLean = ClampControl(m->fLean);
    return true;
}

bool DecodeCollision(Reader* r, NETMESSAGE* m, std::string* pError)
{
    m->nId = r->I16();
    m->fStrength = r->F32();
    for (float& f : m->afPosition)
        f = r->F32();
    if (!Plausible(m->fStrength) || !AllPlausible(m->afPosition, 3))
        return Fail(pError, "collision out of range");
    // A finite strength outside the range is corrected, not refused: 5 becomes 1 and -3 becomes 0.
    m->fStrength = std::clamp(m->fStrength, 0.0f, 1.0f);
    return true;
}

bool DecodeBody(Reader* r, NETMESSAGE* m, std::string* pError)
{
    switch (m->nType) {
    case NETMSG_JOIN_REQUEST: return DecodeTexts(r, m, pError);
    case NETMSG_ADD_PLAYER:
        m->nId = r->I16();
        m->nLaps = r->I16();
        m->nGate = r->I16();
        return DecodeTexts(r, m, pError);
    case NETMSG_CHAT_MESSAGE:
        m->nId = r->I16();
        if (!r->Text(&m->strName))
            return Fail(pError, "text not ended inside the message");
        return true;
    case NETMSG_NEXT_GATE: m->nGate = r->I16(); return true;
    case NETMSG_GATES_PASSED:
        m->nId = r->I16();
        m->nLaps = r->I16();
        return true;
    case NETMSG_VEHICLE_STATE: return DecodeVehicleState(r, m, pError);
    case NETMSG_PLAYER_CONTROLS: return DecodeControls(r, m, pError);
    case NETMSG_COLLISION: return DecodeCollision(r, m, pError);
    case NETMSG_JOIN_CONFIRM:
    case NETMSG_REMOVE_PLAYER:
    case NETMSG_PLAYER_QUERY: m->nId = r->I16(); return true;
    // Reached by the types that are a header alone; DecodeNetMessage has already refused unknown
    // ones.
    default: return true;
    }
}

// Least length of the types with texts: the fixed part and one zero byte
// per text.
int LeastLength(int nType)
{
    // Two empty texts make 4 + 2 = 6; ADD_PLAYER adds three 16-bit numbers for 12; a chat message
    // has an id and one text, 4 + 2 + 1 = 7.
    switch (nType) {
    case NETMSG_JOIN_REQUEST: return 6;
    case NETMSG_ADD_PLAYER: return 12;
    case NETMSG_CHAT_MESSAGE: return 7;
    default: return 0;
    }
}

} // namespace

// The output is reset first and filled as reading goes on, so after a false return it may hold
// part of a message and must not be used. pOut must not be null.
bool DecodeNetMessage(const uint8_t* pData, int nLength, NETMESSAGE* pOut, std::string* pError)
{
    *pOut = NETMESSAGE();
    if (!pData || nLength < 4)
        return Fail(pError, "shorter than 4 bytes");
    if (nLength > kNetMessageMax)
        return Fail(pError, "longer than 256 bytes");
    pOut->nType = GetNetMessageType(pData);
    const int fixed = FixedLength(pOut->nType);
    const int least = LeastLength(pOut->nType);
    // Each known type has an entry in exactly one of the two tables, so two zeros mean an unknown
    // type.
    if (!fixed && !least)
        return Fail(pError, "unknown type");
    if ((fixed && nLength != fixed) || (least && nLength < least))
        return Fail(pError, "wrong length for its type");
    Reader r(pData, nLength);
    return DecodeBody(&r, pOut, pError);
}

namespace {

void EncodeVehicleState(const NETMESSAGE& m, Writer* w)
{
    w->I16(m.nId);
    w->F32(m.fTime);
    // Truncated toward zero, as the readers expect.
    for (float f : m.afRotation)
        w->I16(int(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
    for (float f : m.afPosition)
        w->F32(f);
    for (float f : m.afVelocity)
        w->F32(f);
    for (float f : m.afAngularVelocity)
        w->F32(f);
    w->F32(m.fSteerAngle);
    // Clamped after scaling so that it fits 16 bits: a value of 40 would be 40000, goes out as
    // 32767 and reads back as 32.767.
    w->I16(int(std::clamp(m.fWheelie * 1000.0f, -32768.0f, 32767.0f)));
    // Truncation loses a little: 0.5 becomes 127 and reads back as about 0.498.
    w->U8(int(std::clamp(m.fSkid, 0.0f, 1.0f) * 255.0f));
}

bool EncodeBody(const NETMESSAGE& m, Writer* w)
{
    switch (m.nType) {
    // The && stops at the first text that does not fit, and the false makes EncodeNetMessage
    // return 0.
    case NETMSG_JOIN_REQUEST: return w->Text(m.strName) && w->Text(m.strVehicle);
    case NETMSG_ADD_PLAYER:
        w->I16(m.nId);
        w->I16(m.nLaps);
        w->I16(m.nGate);
        return w->Text(m.strName) && w->Text(m.strVehicle);
    case NETMSG_CHAT_MESSAGE: w->I16(m.nId); return w->Text(m.strName);
    case NETMSG_NEXT_GATE: w->I16(m.nGate); return true;
    case NETMSG_GATES_PASSED:
        w->I16(m.nId);
        w->I16(m.nLaps);
        return true;
    case NETMSG_VEHICLE_STATE: EncodeVehicleState(m, w); return true;
    case NETMSG_PLAYER_CONTROLS:
        w->F32(m.fThrottle);
        w->F32(m.fSteering);
        w->F32(m.fLean);
        w->U8(m.nReverse ? 1 : 0);
        return true;
    case NETMSG_COLLISION:
        w->I16(m.nId);
        w->F32(m.fStrength);
        for (float f : m.afPosition)
            w->F32(f);
        return true;
    case NETMSG_JOIN_CONFIRM:
    case NETMSG_REMOVE_PLAYER:
    case NETMSG_PLAYER_QUERY: w->I16(m.nId); return true;
    default: return true;
    }
}

} // namespace

// A return of 0 means nothing may be sent, though pOut may already hold the header and some
// fields. The type goes out as one byte, at the place GetNetMessageType reads.
int EncodeNetMessage(const NETMESSAGE& msg, uint8_t* pOut)
{
    Writer w(pOut);
    w.U8(0);
    w.U8(0);
    w.U8(0);
    w.U8(msg.nType);
    return EncodeBody(msg, &w) ? w.Length() : 0;
}
