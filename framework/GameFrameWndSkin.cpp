// The frame's skin switch: the title bar's skin button, the chosen skin, and applying it.
#include "framework/GameFrameWnd.h"

#include <algorithm>

#include "framework/GameApp.h"
#include "framework/GameCommThread.h"
#include "framework/GameMessages.h"
#include "framework/GameSkinManager.h"
#include "framework/SkinLibrary.h"
#include "net/PvkLog.h"
#include "platform/mfc/CWaitCursor.h"

LRESULT CGameFrameWnd::OnSkinMenuButton(WPARAM wParam, LPARAM)
{
    // The rectangle is the sender's own memory, so it must stay valid until this handler returns.
    const RECT* button = reinterpret_cast<const RECT*>(wParam);
    CGameSkinManager* skin = CGameApp::GetCurrent()->GetSkin();
    if (!button || !skin) return 1;
    RECT frame = {};
    GetWindowRect(&frame);
    // The menu opens at the frame's right edge, held to the screen width: a right edge of 2000 on
    // a 1920-pixel screen gives 1920. A frame top of 100 and a button bottom of 28 give y = 128.
    const int x = std::min(static_cast<int>(GetSystemMetrics(SM_CXSCREEN)), static_cast<int>(frame.right));
    const int y = frame.top + button->bottom;
    CWnd* owner = GetDialogBar();
    const UINT command = skin->TrackSkinMenu(x, y, owner ? owner : this);
    // Zero means nothing was chosen. The change is posted, so this handler ends before the switch
    // begins.
    if (command > 0) PostMessage(WM_SKIN_CHANGE, command);
    return 1;
}

LRESULT CGameFrameWnd::OnSkinChange(WPARAM wParam, LPARAM)
{
    CWaitCursor wait;
    CGameApp& app = *CGameApp::GetCurrent();
    CGameSkinManager* skin = app.GetSkin();
    const UINT command = static_cast<UINT>(wParam);
    // Tested before the skin manager, so the web page opens even without one.
    if (command == ID_SKIN_MORE) {
        app.OpenUrl(app.GetSkinWebUrl(), FALSE);
        return 0;
    }
    if (!skin || command < ID_SKIN_FIRST || command > ID_SKIN_LAST) return 0;
    // Menu commands map to skins by offset, ID_SKIN_FIRST being index 0.
    const CString path = skin->GetIndexedSkinPath(static_cast<int>(command - ID_SKIN_FIRST));
    const DWORD attributes = path.IsEmpty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path);
    // A missing file, a directory or the skin already in use ends here, before the frame is
    // minimized.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) || skin->IsCurrentSkin(path))
        return 0;
    ShowWindow(SW_MINIMIZE);
    skin->SetPendingPath(path);
    KillFrameTimer(m_applySkinTimer);
    // The switch itself runs from OnTimer after this handler has returned. The path waits in the
    // skin manager as the pending path.
    m_applySkinTimer = SetFrameTimer(TIMER_APPLY_SKIN, APPLY_SKIN_MS);
    return 0;
}

// The order matters: the manager's path changes first, then the wait dialog and the library
// switch, and the panes are told last.
void CGameFrameWnd::ApplySkin(const char* path)
{
    try {
        CGameSkinManager* skin = CGameApp::GetCurrent()->GetSkin();
        if (skin) skin->SetSkinPath(path);
        // The wait dialog reloads its own values from the new skin.ini (and frees the copy).
        if (CGameCommThread* thread = GetCommThread()) {
            const HWND dialog = thread->GetDialogWindow();
            // SendMessage waits for the dialog, so it has handled the change before the library
            // switches.
            if (::IsWindow(dialog)) ::SendMessageA(dialog, WM_SKIN_CHANGE, reinterpret_cast<WPARAM>(NewMessageText(path)), 0);
        }
        CSkinLibrary::Get().SwitchSkin(path, 1);
        OnSkinChanged();
    } catch (...) {
        // The exception ends here; passed on, it would skip the restore below and leave the frame
        // minimized.
        PvkLogWrite("skin switch failed");
    }
    ShowWindow(SW_RESTORE);
    RECT client = {};
    GetClientRect(&client);
    // Sent explicitly, so layout runs with the new skin even when the client size is unchanged.
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
}
