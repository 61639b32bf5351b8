/*
 * Keeps a byte balance that elapsed time refills up to a ceiling and each Spend draws down.
 */
#include "tools/server/RelayBudget.h"

#include <algorithm>
#include <cmath>

CRelayBudget::CRelayBudget(uint32_t bytesPerSecond)
    : m_rate(bytesPerSecond / 1000.0), m_most(bytesPerSecond), m_balance(bytesPerSecond), m_last(GetTickCount())
{
}

void CRelayBudget::Refill()
{
    const DWORD now = GetTickCount();
    // The unsigned tick difference stays right when the tick count wraps past zero.
    m_balance = std::min(m_most, m_balance + (now - m_last) * m_rate);
    m_last = now;
}

DWORD CRelayBudget::GetWaitMs()
{
    Refill();
    return m_balance >= 0 ? 0 : static_cast<DWORD>(std::ceil(-m_balance / m_rate));
}

void CRelayBudget::Spend(uint64_t bytes)
{
    Refill();
    m_balance -= static_cast<double>(bytes);
}
