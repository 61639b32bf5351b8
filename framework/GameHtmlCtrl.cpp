#include "framework/GameHtmlCtrl.h"

#include <oleauto.h>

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

// A variant that is cleared when it goes.
struct Variant : VARIANT {
    Variant() { VariantInit(this); }
    ~Variant() { VariantClear(this); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
};

// Gets a property of (or calls) an automation object by its name, with one argument at most.
bool Invoke(IDispatch* object, const wchar_t* name, WORD kind, VARIANT* argument, VARIANT* result)
{
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return false;
    DISPPARAMS parameters = {argument, nullptr, argument ? 1u : 0u, 0};
    return SUCCEEDED(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &parameters, result, nullptr, nullptr));
}

// The object of a property that holds one, else null (the variant keeps the reference).
IDispatch* ObjectProperty(IDispatch* object, const wchar_t* name, VARIANT* argument, Variant& value)
{
    if (!Invoke(object, name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, argument, &value)) return nullptr;
    return value.vt == VT_DISPATCH ? value.pdispVal : nullptr;
}

// A text property in the ANSI code page; empty when it is none.
CString TextProperty(IDispatch* object, const wchar_t* name)
{
    Variant value;
    if (!Invoke(object, name, DISPATCH_PROPERTYGET, nullptr, &value) || value.vt != VT_BSTR || !value.bstrVal)
        return CString();
    const int size = WideCharToMultiByte(CP_ACP, 0, value.bstrVal, -1, nullptr, 0, nullptr, nullptr);
    CString result;
    if (size > 1) {
        WideCharToMultiByte(CP_ACP, 0, value.bstrVal, -1, result.GetBuffer(size), size, nullptr, nullptr);
        result.ReleaseBuffer();
    }
    return result;
}

}  // namespace

void ClickDocumentLinks(IDispatch* document, LPCSTR text)
{
    if (!document || !text) return;
    Variant linksValue;
    IDispatch* links = ObjectProperty(document, L"links", nullptr, linksValue);
    if (!links) return;
    Variant count;
    if (!Invoke(links, L"length", DISPATCH_PROPERTYGET, nullptr, &count) ||
        FAILED(VariantChangeType(&count, &count, 0, VT_I4))) {
        return;
    }
    for (long i = 0; i < count.lVal; ++i) {
        Variant index;
        index.vt = VT_I4;
        index.lVal = i;
        Variant itemValue;
        IDispatch* link = ObjectProperty(links, L"item", &index, itemValue);
        if (link && TextProperty(link, L"innerText") == text) Invoke(link, L"click", DISPATCH_METHOD, nullptr, nullptr);
    }
}

void CGameHtmlCtrl::ClickLinkByText(LPCSTR text)
{
    LPDISPATCH document = GetHtmlDocument();
    if (!document) return;
    ClickDocumentLinks(document, text);
    document->Release();
}
