#pragma once
// How much one client may make the server send for it to others (its chats and calls relayed
// to its table): a rate in bytes per second, with one second's worth in hand. One relay may take
// the budget below zero; the client's next relay waits until it is back, so a client that
// floods its table slows itself only. Used on the client's own thread.
#include <windows.h>

#include <cstdint>

class CRelayBudget {
public:
    explicit CRelayBudget(uint32_t bytesPerSecond);

    // How long the next relay must wait, in ms (0: it may go at once).
    DWORD GetWaitMs();
    // A relay that made the server send bytes.
    void Spend(uint64_t bytes);

private:
    void Refill();

    const double m_rate;  // bytes per ms
    const double m_most;
    double m_balance;
    DWORD m_last;
};
