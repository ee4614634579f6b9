// The identifiers that the drags of an axis control carry to the dialog page
// it notifies. While a recorder lives, the page's procedure is wrapped: each
// drag's identifier is kept and every message still reaches the page.
#pragma once

#include "platform/win/Windows.h"

#include <vector>

namespace testsupport {

class AxisDragIds {
public:
    // One recorder at a time.
    explicit AxisDragIds(HWND hPage);
    ~AxisDragIds();
    AxisDragIds(const AxisDragIds&) = delete;
    AxisDragIds& operator=(const AxisDragIds&) = delete;

    const std::vector<int>& Ids() const;
};

} // namespace testsupport
