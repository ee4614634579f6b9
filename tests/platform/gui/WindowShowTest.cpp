// A window made hidden and then shown: the last size message it gets must
// say it is shown, or its owner takes it for minimised and stops drawing.
#include "platform/win/MessageQueue.h"
#include "platform/win/Windows.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<WPARAM> g_sizes;

LRESULT SizeProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE)
        g_sizes.push_back(wParam);
    return DefWindowProc(hWnd, message, wParam, lParam);
}

TEST(WindowShowTest, aWindowShownAfterItsCreationEndsWithARestoredSize)
{
    WNDCLASS windowClass{0, SizeProc, nullptr, nullptr, "Show Test Window"};
    RegisterClass(&windowClass);
    HWND hWnd = CreateWindow("Show Test Window", "Test", WS_POPUP | WS_CAPTION, 20, 30, 300, 200, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(nullptr, hWnd);
    QApplication::processEvents();
    g_sizes.clear();
    ShowWindow(hWnd, SW_SHOWNORMAL);
    QApplication::processEvents();
    ASSERT_FALSE(g_sizes.empty());
    EXPECT_EQ(SIZE_RESTORED, g_sizes.back());
    DestroyWindow(hWnd);
    QApplication::processEvents();
}

} // namespace
