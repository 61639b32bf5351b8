#pragma once
// A window that keeps the wParam and lParam of every message of one id it is sent or posted,
// for tests that check what a pane or dialog told its owner or the hall.
#include <utility>
#include <vector>

#include "platform/mfc/CWnd.h"

class CMessageSink : public CWnd {
public:
    explicit CMessageSink(UINT message) : m_message(message) {}

    std::vector<std::pair<WPARAM, LPARAM>> received;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != m_message) return CWnd::WindowProc(message, wParam, lParam);
        received.emplace_back(wParam, lParam);
        return 0;
    }

private:
    const UINT m_message;
};
