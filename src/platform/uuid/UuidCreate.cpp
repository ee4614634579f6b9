// Making identifiers needs Qt; kept apart from the text forms in Uuid.cpp,
// which the Qt-free fuzz build links.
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
