// Inside the socket service: records the calling thread's last error.
#pragma once

namespace platform::net {

void SetLastErrorFromErrno(int nErrno);
void SetLastErrorFromResolver(int nResult);

} // namespace platform::net
