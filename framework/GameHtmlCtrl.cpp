#include "framework/GameHtmlCtrl.h"

#include <mshtml.h>

#include <memory>

BEGIN_MESSAGE_MAP(CGameHtmlCtrl, CHtmlCtrl)
    ON_MESSAGE(WM_URL_ACTION, OnUrlAction)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

void CGameHtmlCtrl::OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName,
                                      CByteArray& baPostedData, LPCSTR lpszHeaders, BOOL* pbCancel)
{
    auto* action = new CGameUrlAction(this, lpszURL);
    if (action->Handle()) {
        *pbCancel = TRUE;
        if (action->IsPosted()) {
            m_pendingActions.emplace_back(action);
            return;
        }
        CWnd* parent = GetParent();
        if (m_forwardMemberClose && action->IsMemberClose() && parent &&
            parent->PostMessage(WM_URL_ACTION, reinterpret_cast<WPARAM>(action)))
            return;
        delete action;
        return;
    }
    delete action;
    CFixHtmlView::OnBeforeNavigate2(lpszURL, nFlags, lpszTargetFrameName, baPostedData, lpszHeaders, pbCancel);
}

LRESULT CGameHtmlCtrl::OnUrlAction(WPARAM wParam, LPARAM)
{
    // Only an action this pane posted is taken: any other address is never touched.
    const auto* posted = reinterpret_cast<const CGameUrlAction*>(wParam);
    for (auto pending = m_pendingActions.begin(); pending != m_pendingActions.end(); ++pending) {
        if (pending->get() != posted) continue;
        const std::unique_ptr<CGameUrlAction> action = std::move(*pending);
        m_pendingActions.erase(pending);
        action->Open();
        break;
    }
    return 0;
}

void CGameHtmlCtrl::OnDestroy()
{
    // Their messages die with the window.
    m_pendingActions.clear();
    CHtmlCtrl::OnDestroy();
}

namespace {
template <typename T>
struct ComRelease {
    void operator()(T* p) const { p->Release(); }
};
template <typename T>
using ComPtr = std::unique_ptr<T, ComRelease<T>>;

// The element's inner text in the ANSI code page.
CString InnerText(IHTMLElement* element)
{
    BSTR text = nullptr;
    if (FAILED(element->get_innerText(&text)) || !text) return CString();
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    CString result;
    if (size > 1) {
        WideCharToMultiByte(CP_ACP, 0, text, -1, result.GetBuffer(size), size, nullptr, nullptr);
        result.ReleaseBuffer();
    }
    SysFreeString(text);
    return result;
}
}  // namespace

void CGameHtmlCtrl::ClickLinkByText(LPCSTR text)
{
    if (!text) return;
    LPDISPATCH dispatch = GetHtmlDocument();
    if (!dispatch) return;
    ComPtr<IDispatch> documentDispatch(dispatch);
    IHTMLDocument2* rawDocument = nullptr;
    if (FAILED(dispatch->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&rawDocument))) || !rawDocument)
        return;
    ComPtr<IHTMLDocument2> document(rawDocument);
    IHTMLElementCollection* rawLinks = nullptr;
    if (FAILED(document->get_links(&rawLinks)) || !rawLinks) return;
    ComPtr<IHTMLElementCollection> links(rawLinks);
    long count = 0;
    links->get_length(&count);
    for (long i = 0; i < count; ++i) {
        VARIANT index;
        VariantInit(&index);
        index.vt = VT_I4;
        index.lVal = i;
        VARIANT none;
        VariantInit(&none);
        IDispatch* rawItem = nullptr;
        if (FAILED(links->item(index, none, &rawItem)) || !rawItem) continue;
        ComPtr<IDispatch> item(rawItem);
        IHTMLElement* rawElement = nullptr;
        if (FAILED(item->QueryInterface(IID_IHTMLElement, reinterpret_cast<void**>(&rawElement))) || !rawElement)
            continue;
        ComPtr<IHTMLElement> element(rawElement);
        if (InnerText(element.get()) == text) element->click();
    }
}
