// The per-window hook chains and the window procedure that runs them.
#include "platform/skin/SkinHooks.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <unordered_map>

namespace skin_hooks {
namespace {

constexpr size_t kMaxHooks = 4;

struct Chain {
    WNDPROC original = nullptr;  // the window's procedure before the first hook
    bool unicode = false;
    size_t count = 0;
    std::array<HookProc, kMaxHooks> hooks = {};  // the last added first
};

// A message on its way through a chain, on the stack of the chain's procedure: the chain as it was
// when the message came (hooks removed meanwhile still see it through), the next one to call, and
// the message this one came in under. A plain pointer per thread: a thread-local object with a
// destructor would hold the library loaded.
struct Passage {
    HWND window;
    Chain chain;
    size_t next;
    Passage* outer;
};

std::mutex g_lock;
std::unordered_map<HWND, Chain> g_chains;
thread_local Passage* t_passage = nullptr;

LRESULT CALLBACK ChainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT DefProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return IsWindowUnicode(window) ? DefWindowProcW(window, message, wParam, lParam)
                                   : DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CallOriginal(const Chain& chain, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!chain.original) return DefProc(window, message, wParam, lParam);
    return chain.unicode ? CallWindowProcW(chain.original, window, message, wParam, lParam)
                         : CallWindowProcA(chain.original, window, message, wParam, lParam);
}

WNDPROC CurrentProc(HWND window, bool unicode)
{
    return reinterpret_cast<WNDPROC>(unicode ? GetWindowLongPtrW(window, GWLP_WNDPROC)
                                             : GetWindowLongPtrA(window, GWLP_WNDPROC));
}

// Called when a window keeps the chain's procedure after its last hook went.
void PinLibrary()
{
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCSTR>(&ChainProc), &self);
}

LRESULT CALLBACK ChainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Chain chain;
    {
        std::lock_guard lock(g_lock);
        auto found = g_chains.find(window);
        if (found == g_chains.end()) return DefProc(window, message, wParam, lParam);
        chain = found->second;
    }
    Passage passage{window, chain, 0, t_passage};
    t_passage = &passage;
    const LRESULT result = CallNextHook(window, message, wParam, lParam);
    t_passage = passage.outer;
    if (message == WM_NCDESTROY) {
        std::lock_guard lock(g_lock);
        g_chains.erase(window);
    }
    return result;
}

}  // namespace

bool Add(HWND window, HookProc hook)
{
    if (!IsWindow(window) || !hook) return false;
    std::lock_guard lock(g_lock);
    auto found = g_chains.find(window);
    if (found == g_chains.end()) {
        Chain chain;
        chain.unicode = IsWindowUnicode(window) != FALSE;
        found = g_chains.emplace(window, chain).first;
        const LONG_PTR proc = reinterpret_cast<LONG_PTR>(&ChainProc);
        found->second.original = reinterpret_cast<WNDPROC>(chain.unicode ? SetWindowLongPtrW(window, GWLP_WNDPROC, proc)
                                                                          : SetWindowLongPtrA(window, GWLP_WNDPROC, proc));
    }
    Chain& chain = found->second;
    const auto end = chain.hooks.begin() + static_cast<ptrdiff_t>(chain.count);
    if (std::find(chain.hooks.begin(), end, hook) != end) return true;
    if (chain.count == kMaxHooks) return false;
    std::copy_backward(chain.hooks.begin(), end, end + 1);
    chain.hooks[0] = hook;
    ++chain.count;
    return true;
}

void Remove(HWND window, HookProc hook)
{
    std::lock_guard lock(g_lock);
    auto found = g_chains.find(window);
    if (found == g_chains.end()) return;
    Chain& chain = found->second;
    const auto end = chain.hooks.begin() + static_cast<ptrdiff_t>(chain.count);
    const auto at = std::find(chain.hooks.begin(), end, hook);
    if (at == end) return;
    std::copy(at + 1, end, at);
    chain.hooks[--chain.count] = nullptr;
    if (chain.count > 0) return;
    if (IsWindow(window) && CurrentProc(window, chain.unicode) != &ChainProc) {
        PinLibrary();
        return;
    }
    if (IsWindow(window)) {
        const LONG_PTR original = reinterpret_cast<LONG_PTR>(chain.original);
        if (chain.unicode) SetWindowLongPtrW(window, GWLP_WNDPROC, original);
        else SetWindowLongPtrA(window, GWLP_WNDPROC, original);
    }
    g_chains.erase(found);
}

LRESULT CallNextHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Passage* passage = t_passage;
    if (!passage || passage->window != window) {
        // Not from inside this window's chain: straight to the window's own procedure.
        Chain chain;
        {
            std::lock_guard lock(g_lock);
            auto found = g_chains.find(window);
            if (found == g_chains.end()) return DefProc(window, message, wParam, lParam);
            chain = found->second;
        }
        return CallOriginal(chain, window, message, wParam, lParam);
    }
    const size_t at = passage->next;
    if (at >= passage->chain.count) return CallOriginal(passage->chain, window, message, wParam, lParam);
    passage->next = at + 1;
    const LRESULT result = passage->chain.hooks[at](window, message, wParam, lParam);
    // A hook that passes the message on twice passes it to the same next one.
    passage->next = at;
    return result;
}

}  // namespace skin_hooks
