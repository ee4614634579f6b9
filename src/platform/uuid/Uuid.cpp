#include "platform/uuid/Uuid.h"

#include <QUuid>

#include <cstring>

namespace {

UUID FromQUuid(const QUuid& q)
{
    UUID uuid;
    uuid.Data1 = q.data1;
    uuid.Data2 = q.data2;
    uuid.Data3 = q.data3;
    std::memcpy(uuid.Data4, q.data4, sizeof(uuid.Data4));
    return uuid;
}

QUuid ToQUuid(const UUID& uuid)
{
    const BYTE* d = uuid.Data4;
    return QUuid(uuid.Data1, uuid.Data2, uuid.Data3, d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]);
}

} // namespace

RPC_STATUS UuidCreate(UUID* uuid)
{
    *uuid = FromQUuid(QUuid::createUuid());
    return RPC_S_OK;
}

bool operator==(const UUID& a, const UUID& b)
{
    return std::memcmp(&a, &b, sizeof(UUID)) == 0;
}

namespace platform {

bool IsNilUuid(const UUID& uuid)
{
    static const UUID nil{};
    return uuid == nil;
}

std::string UuidToText(const UUID& uuid)
{
    return ToQUuid(uuid).toString(QUuid::WithoutBraces).toStdString();
}

bool UuidFromText(const char* text, UUID* uuid)
{
    *uuid = UUID{};
    // QUuid also takes the braced form; only the bare 36 characters are ours.
    if (!text || std::strlen(text) != 36)
        return false;
    QUuid q = QUuid::fromString(QLatin1StringView(text, 36));
    *uuid = FromQUuid(q);
    // Qt answers unreadable text with the all-zero identifier, which is also
    // a readable text of its own.
    return !q.isNull() || std::strcmp(text, "00000000-0000-0000-0000-000000000000") == 0;
}

} // namespace platform
