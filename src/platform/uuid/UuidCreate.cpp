// Making new identifiers needs a random source; Qt's serves. Kept apart from
// the text forms, which the Qt-free fuzz build uses.
#include "platform/uuid/Uuid.h"

#include <QUuid>

#include <cstring>

RPC_STATUS UuidCreate(UUID* uuid)
{
    const QUuid q = QUuid::createUuid();
    uuid->Data1 = q.data1;
    uuid->Data2 = q.data2;
    uuid->Data3 = q.data3;
    std::memcpy(uuid->Data4, q.data4, sizeof(uuid->Data4));
    return RPC_S_OK;
}
