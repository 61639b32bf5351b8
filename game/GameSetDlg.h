#pragma once
// The modal settings box of the operation pane: the banker's colour (a swatch that opens the
// colour chooser), quiet play, no sound for passes and no looker-on requests to see a hand.
// The caller fills the values, runs the box and takes the values back only after OK.
// Threads: user-interface thread only. The chooser's sixteen custom colours live for the run
// of the program.
#include <functional>

#include "game/ZelkSettings.h"
#include "platform/mfc/afxwin.h"

class CGameSetDlg : public CDialog {
public:
    explicit CGameSetDlg(CWnd* owner);

    ZelkSettings& Values() { return m_values; }
    // Called with the new quiet-play value as soon as OK changes it (the table's sound switch).
    void SetSilenceSwitch(std::function<void(int)> apply) { m_silenceSwitch = std::move(apply); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBankerColor();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    ZelkSettings m_values;
    std::function<void(int)> m_silenceSwitch;
    static COLORREF s_customColors[16];
};
