/*
 * Gives a trackbar its step sizes and a handler for page and thumb codes; kPlatformPageSize keeps
 * the page size already there.
 */
#include "mission/TrackbarScroll.h"

#include "platform/win/Trackbar.h"

namespace trackbar {

void ConnectScroll(platform::Trackbar* pTrackbar, int nPageSize,
                   const std::function<void(int nCode, int nPosition)>& handler)
{
    pTrackbar->SetLineSize(0);
    if (nPageSize != kPlatformPageSize)
        pTrackbar->SetPageSize(nPageSize);
    pTrackbar->SetNotify(handler, kTrackbarPageAndThumb);
}

} // namespace trackbar
