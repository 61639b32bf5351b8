/*
 * Hosts the system's WebBrowser control in a view and turns its events into virtual calls on that
 * view. Create makes the window and then the browser, which talks back to a CHtmlSite for both its
 * placement and its events. Navigate2 goes to the browser when there is one; otherwise it sends
 * the same events straight to the site, so the overrides run either way. DestroyBrowser is called
 * from OnDestroy and again from the destructor, and clears what it releases so that the second run
 * does nothing.
 */
#include "platform/mfc/CHtmlView.h"

#include <exdispid.h>

#include <cstring>

#include "platform/mfc/CDC.h"

IMPLEMENT_DYNCREATE(CHtmlView, CView)

BEGIN_MESSAGE_MAP(CHtmlView, CView)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// A wide text as the ANSI code page's text.
CString Narrow(const wchar_t* text)
{
    if (!text) return CString();
    const int size = ::WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    CString result;
    // The size includes the terminating null: "abc" gives 4, so the buffer is asked for 3
    // characters and the conversion writes 4 bytes. A size of 1 is an empty text and 0 a failure;
    // both return an empty string.
    if (size > 1) {
        ::WideCharToMultiByte(CP_ACP, 0, text, -1, result.GetBuffer(size - 1), size, nullptr, nullptr);
        result.ReleaseBuffer();
    }
    return result;
}

// The ANSI text as a new BSTR that the caller must free; a null text gives a null BSTR.
BSTR Wide(LPCSTR text)
{
    if (!text) return nullptr;
    const int count = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    // SysAllocStringLen adds room for the terminating null itself. For "abc" the count is 4, the
    // BSTR has length 3, and the conversion below fills all 4 characters.
    BSTR result = ::SysAllocStringLen(nullptr, static_cast<UINT>(count > 0 ? count - 1 : 0));
    if (result && count > 0) ::MultiByteToWideChar(CP_ACP, 0, text, -1, result, count);
    return result;
}

// The text of an event argument (a BSTR, or a variant holding one by reference).
CString VariantText(const VARIANT& v)
{
    const VARIANT* p = (v.vt == (VT_BYREF | VT_VARIANT)) ? v.pvarVal : &v;
    if (p->vt == VT_BSTR) return Narrow(p->bstrVal);
    if (p->vt == (VT_BYREF | VT_BSTR)) return Narrow(*p->pbstrVal);
    return CString();
}

// The bytes of a safe array of bytes (the posted data), held by value or by reference.
void VariantBytes(const VARIANT& v, CByteArray& bytes)
{
    const VARIANT* p = (v.vt == (VT_BYREF | VT_VARIANT)) ? v.pvarVal : &v;
    // A navigation without posted data has an empty variant here, and the array is left as it
    // came.
    if (p->vt != (VT_ARRAY | VT_UI1) || !p->parray) return;
    BYTE* data = nullptr;
    if (FAILED(::SafeArrayAccessData(p->parray, reinterpret_cast<void**>(&data)))) return;
    // Only the first dimension is read, which is the whole of a vector such as NavigationArgs
    // makes.
    const ULONG count = p->parray->rgsabound[0].cElements;
    for (ULONG i = 0; i < count; ++i) bytes.Add(data[i]);
    ::SafeArrayUnaccessData(p->parray);
}

// The HTML engine's document class: a browser without it shows nothing and sends no events.
bool HasHtmlEngine()
{
    static const CLSID clsidHtmlDocument = {0x25336920, 0x03F9, 0x11CF, {0x8F, 0xD0, 0x00, 0xAA, 0x00, 0x68, 0x6F, 0x13}};
    IUnknown* pDocument = nullptr;
    // The test is to create the object and let it go at once. COM must be initialized on the
    // thread by then, which is why CreateBrowser calls OleInitialize first.
    if (FAILED(::CoCreateInstance(clsidHtmlDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                  reinterpret_cast<void**>(&pDocument))))
        return false;
    pDocument->Release();
    return true;
}

// The five values of a navigation as the browser takes and reports them.
struct NavigationArgs {
    VARIANT url, flags, target, post, headers;
    NavigationArgs(LPCSTR lpszURL, DWORD dwFlags, LPCSTR lpszTargetFrameName, LPCSTR lpszHeaders,
                   const void* lpvPostData, DWORD dwPostDataLen)
    {
        // All five start as VT_EMPTY, so the destructor can clear each of them whether or not it
        // was given a value.
        for (VARIANT* v : {&url, &flags, &target, &post, &headers}) ::VariantInit(v);
        url.vt = VT_BSTR;
        url.bstrVal = Wide(lpszURL);
        flags.vt = VT_I4;
        flags.lVal = static_cast<LONG>(dwFlags);
        target.vt = VT_BSTR;
        // A missing frame name or header text goes out as an empty string, not as a null one.
        target.bstrVal = Wide(lpszTargetFrameName ? lpszTargetFrameName : "");
        headers.vt = VT_BSTR;
        headers.bstrVal = Wide(lpszHeaders ? lpszHeaders : "");
        // Without both a pointer and a length, post stays VT_EMPTY and VariantBytes later finds no
        // bytes in it.
        if (lpvPostData && dwPostDataLen) {
            post.vt = VT_ARRAY | VT_UI1;
            post.parray = ::SafeArrayCreateVector(VT_UI1, 0, dwPostDataLen);
            void* data = nullptr;
            if (post.parray && SUCCEEDED(::SafeArrayAccessData(post.parray, &data))) {
                memcpy(data, lpvPostData, dwPostDataLen);
                ::SafeArrayUnaccessData(post.parray);
            }
        }
    }
    ~NavigationArgs()
    {
        // Frees the strings and the byte array, so variants made by ByRef from these must not be
        // used after this point.
        for (VARIANT* v : {&url, &flags, &target, &post, &headers}) ::VariantClear(v);
    }
    // A copy would hold the same strings and array and free them a second time.
    NavigationArgs(const NavigationArgs&) = delete;
    NavigationArgs& operator=(const NavigationArgs&) = delete;
};

// Refers to the variant without owning it: v must outlive the result, and the result needs no
// clearing.
VARIANTARG ByRef(VARIANT* v)
{
    VARIANTARG arg;
    ::VariantInit(&arg);
    arg.vt = VT_BYREF | VT_VARIANT;
    arg.pvarVal = v;
    return arg;
}

// Fills the place of the browser object, the first argument of the navigation events. Invoke
// counts it but does not read it in those events.
VARIANTARG NoDispatch()
{
    VARIANTARG arg;
    ::VariantInit(&arg);
    arg.vt = VT_DISPATCH;
    arg.pdispVal = nullptr;
    return arg;
}

}  // namespace

// The container side of the browser: its site, its in-place frame and its event sink.
class CHtmlSite : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame, public IDispatch {
public:
    explicit CHtmlSite(CHtmlView* pView) : m_pView(pView) {}
    // The browser may keep its references to the site after the view has gone. From here on the
    // methods that use the view find null and do without it.
    void Disconnect() { m_pView = nullptr; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        // Each base has its own IUnknown part, so the cast decides which pointer is returned. COM
        // asks that IID_IUnknown give the same pointer on every call, here the IOleClientSite one.
        // The event interface has no functions of its own and is answered with IDispatch.
        if (riid == IID_IUnknown || riid == IID_IOleClientSite) *ppv = static_cast<IOleClientSite*>(this);
        else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite) *ppv = static_cast<IOleInPlaceSite*>(this);
        else if (riid == IID_IOleInPlaceFrame || riid == IID_IOleInPlaceUIWindow) *ppv = static_cast<IOleInPlaceFrame*>(this);
        else if (riid == IID_IDispatch || riid == DIID_DWebBrowserEvents2) *ppv = static_cast<IDispatch*>(this);
        else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The count is kept in a local variable because m_refs can't be read after the delete.
        const LONG refs = InterlockedDecrement(&m_refs);
        if (refs == 0) delete this;
        return static_cast<ULONG>(refs);
    }

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP GetContainer(IOleContainer** pp) override
    {
        *pp = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow (of both the site and the frame)
    STDMETHODIMP GetWindow(HWND* phwnd) override
    {
        *phwnd = m_pView ? m_pView->m_hWnd : nullptr;
        return *phwnd ? S_OK : E_FAIL;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT lprcPosRect,
                                  LPRECT lprcClipRect, LPOLEINPLACEFRAMEINFO lpFrameInfo) override
    {
        *ppFrame = static_cast<IOleInPlaceFrame*>(this);
        // The frame pointer handed out is a reference of its own, which the caller releases.
        AddRef();
        *ppDoc = nullptr;
        if (m_pView) {
            // Position and clip rectangle are both the whole client area, so the browser fills the
            // view.
            m_pView->GetClientRect(lprcPosRect);
            m_pView->GetClientRect(lprcClipRect);
        }
        lpFrameInfo->fMDIApp = FALSE;
        lpFrameInfo->hwndFrame = m_pView ? m_pView->m_hWnd : nullptr;
        lpFrameInfo->haccel = nullptr;
        lpFrameInfo->cAccelEntries = 0;
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
    STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceUIWindow and IOleInPlaceFrame: the view has no tool space, menus or status bar.
    STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return S_OK; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return S_OK; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    // S_FALSE says that the key was not translated, so the caller goes on handling it.
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

    // IDispatch: the browser's events (DWebBrowserEvents2), arguments in reverse order.
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override
    {
        *pctinfo = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID dispId, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        // Events that arrive after Disconnect are accepted and dropped.
        if (!m_pView || !params) return S_OK;
        VARIANTARG* args = params->rgvarg;
        const UINT count = params->cArgs;
        // The last argument comes first: for this event args[6] is the browser object, then 5 the
        // URL, 4 the flags, 3 the target frame, 2 the posted data, 1 the headers and 0 the cancel
        // flag. Count and type are checked before the cancel pointer is written through.
        if (dispId == DISPID_BEFORENAVIGATE2 && count == 7 && args[0].vt == (VT_BYREF | VT_BOOL)) {
            CByteArray posted;
            VariantBytes(args[2], posted);
            // The flags may come directly or through a reference to a variant; a type other than
            // VT_I4 counts as 0.
            const VARIANT& flags = args[4].vt == (VT_BYREF | VT_VARIANT) ? *args[4].pvarVal : args[4];
            // The override gets a BOOL, while the browser expects a VARIANT_BOOL whose true value
            // is -1, so the answer is converted on the way back.
            BOOL cancel = FALSE;
            m_pView->OnBeforeNavigate2(VariantText(args[5]), flags.vt == VT_I4 ? static_cast<DWORD>(flags.lVal) : 0,
                                       VariantText(args[3]), posted, VariantText(args[1]), &cancel);
            *args[0].pboolVal = cancel ? VARIANT_TRUE : VARIANT_FALSE;
        } else if (dispId == DISPID_NAVIGATECOMPLETE2 && count == 2) {
            m_pView->OnNavigateComplete2(VariantText(args[0]));
        } else if (dispId == DISPID_DOCUMENTCOMPLETE && count == 2) {
            m_pView->OnDocumentComplete(VariantText(args[0]));
        } else if (dispId == DISPID_NEWWINDOW2 && count == 2 && args[0].vt == (VT_BYREF | VT_BOOL) &&
                   args[1].vt == (VT_BYREF | VT_DISPATCH)) {
            BOOL cancel = FALSE;
            // The override may store the object for the new window through this pointer, which is
            // the browser's own.
            m_pView->OnNewWindow2(args[1].ppdispVal, &cancel);
            *args[0].pboolVal = cancel ? VARIANT_TRUE : VARIANT_FALSE;
        }
        return S_OK;
    }

private:
    // Private, so that the site can't be deleted directly or live on the stack; it goes with its
    // last Release.
    virtual ~CHtmlSite() = default;
    // The first reference belongs to the view, which gives it up in DestroyBrowser.
    LONG m_refs = 1;
    CHtmlView* m_pView;
};

CHtmlView::~CHtmlView()
{
    DestroyBrowser();
}

BOOL CHtmlView::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // WS_CLIPCHILDREN keeps the view's own painting out of the area of the browser's window.
    if (!CView::Create(lpszClassName, lpszWindowName, dwStyle | WS_CLIPCHILDREN, rect, pParentWnd, nID, pContext))
        return FALSE;
    // The outcome is not passed on: Create succeeds without a browser, and Navigate2 then sends
    // the events itself.
    CreateBrowser();
    return TRUE;
}

void CHtmlView::CreateBrowser()
{
    // S_FALSE, for a thread already initialized, counts as success too, and it also needs its
    // matching OleUninitialize.
    m_oleInitialized = SUCCEEDED(::OleInitialize(nullptr));
    m_pSite = new CHtmlSite(this);  // also the events' way in when there is no browser
    if (!HasHtmlEngine()) return;
    if (FAILED(::CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                  reinterpret_cast<void**>(&m_pOleObject)))) {
        m_pOleObject = nullptr;
        return;
    }
    CRect rect;
    GetClientRect(&rect);
    // The site has to be set before the activation, which asks it for the window and the
    // rectangles. If one of the steps fails, the object is released and the view goes on as if
    // there were no browser.
    if (FAILED(m_pOleObject->SetClientSite(m_pSite)) ||
        FAILED(m_pOleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, m_pSite, 0, m_hWnd, &rect)) ||
        FAILED(m_pOleObject->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&m_pBrowserApp)))) {
        m_pBrowserApp = nullptr;
        m_pOleObject->SetClientSite(nullptr);
        m_pOleObject->Release();
        m_pOleObject = nullptr;
        return;
    }
    IConnectionPointContainer* pContainer = nullptr;
    if (SUCCEEDED(m_pOleObject->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&pContainer)))) {
        // When Advise fails the connection point is given back, so that DestroyBrowser does not
        // call Unadvise with a cookie that was never issued.
        if (SUCCEEDED(pContainer->FindConnectionPoint(DIID_DWebBrowserEvents2, &m_pEvents)) &&
            FAILED(m_pEvents->Advise(static_cast<IDispatch*>(m_pSite), &m_dwCookie))) {
            m_pEvents->Release();
            m_pEvents = nullptr;
        }
        pContainer->Release();
    }
}

void CHtmlView::DestroyBrowser()
{
    // The events are cut off first, so that closing the browser sends none to a view that is going
    // away.
    if (m_pEvents) {
        m_pEvents->Unadvise(m_dwCookie);
        m_pEvents->Release();
        m_pEvents = nullptr;
    }
    if (m_pBrowserApp) {
        m_pBrowserApp->Release();
        m_pBrowserApp = nullptr;
    }
    if (m_pOleObject) {
        // Close comes while the site is still set, since the browser calls its site as it
        // deactivates.
        m_pOleObject->Close(OLECLOSE_NOSAVE);
        m_pOleObject->SetClientSite(nullptr);
        m_pOleObject->Release();
        m_pOleObject = nullptr;
    }
    if (m_pSite) {
        // The link to the view is cut before the release, because this may not be the last
        // reference to the site.
        m_pSite->Disconnect();
        m_pSite->Release();
        m_pSite = nullptr;
    }
    // Comes last, after the view's COM pointers have been released. Clearing the flag keeps a
    // second run from undoing an initialization that is not the view's.
    if (m_oleInitialized) ::OleUninitialize();
    m_oleInitialized = false;
}

void CHtmlView::OnDestroy()
{
    // WM_DESTROY reaches a parent while its child windows still exist, so the browser can close
    // its own window in order.
    DestroyBrowser();
    CView::OnDestroy();
}

void CHtmlView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    IOleInPlaceObject* pInPlace = nullptr;
    // Sizes that arrive while the window is being created find no browser yet; CreateBrowser reads
    // the client area itself.
    if (m_pOleObject &&
        SUCCEEDED(m_pOleObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&pInPlace)))) {
        const RECT rect = {0, 0, cx, cy};
        pInPlace->SetObjectRects(&rect, &rect);
        pInPlace->Release();
    }
}

void CHtmlView::OnDraw(CDC* pDC)
{
    // A plain background in the system's window color, seen where no browser window covers the
    // view.
    CRect rect;
    GetClientRect(&rect);
    pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_WINDOW));
}

void CHtmlView::Navigate2(LPCSTR lpszURL, DWORD dwFlags, LPCSTR lpszTargetFrameName, LPCSTR lpszHeaders,
                          const void* lpvPostData, DWORD dwPostDataLen)
{
    // Lives to the end of the function, as the references made from it below require.
    NavigationArgs args(lpszURL, dwFlags, lpszTargetFrameName, lpszHeaders, lpvPostData, dwPostDataLen);
    if (m_pBrowserApp) {
        m_pBrowserApp->Navigate2(&args.url, &args.flags, &args.target, &args.post, &args.headers);
        return;
    }
    // Before Create and after DestroyBrowser there is no site either, and the call does nothing.
    if (!m_pSite) return;
    // Without a browser the events are sent to the sink just as the browser sends them.
    VARIANT_BOOL cancel = VARIANT_FALSE;
    // Listed last argument first, in the order Invoke reads them: the URL is element 5 and the
    // cancel flag element 0, which is filled in below.
    VARIANTARG before[7] = {{}, ByRef(&args.headers), ByRef(&args.post), ByRef(&args.target), ByRef(&args.flags),
                            ByRef(&args.url), NoDispatch()};
    ::VariantInit(&before[0]);
    before[0].vt = VT_BYREF | VT_BOOL;
    before[0].pboolVal = &cancel;
    DISPPARAMS params = {before, nullptr, 7, 0};
    m_pSite->Invoke(DISPID_BEFORENAVIGATE2, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    // A cancelled navigation ends here, without the two completion events.
    if (cancel) return;
    // Both completion events take the same pair, the URL in element 0 and the browser object in
    // element 1, so one set of parameters serves for both.
    VARIANTARG done[2] = {ByRef(&args.url), NoDispatch()};
    params = {done, nullptr, 2, 0};
    m_pSite->Invoke(DISPID_NAVIGATECOMPLETE2, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    m_pSite->Invoke(DISPID_DOCUMENTCOMPLETE, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
}

// Null without a browser or a document; otherwise the caller owns a reference and must release it.
LPDISPATCH CHtmlView::GetHtmlDocument() const
{
    LPDISPATCH pDocument = nullptr;
    if (m_pBrowserApp && FAILED(m_pBrowserApp->get_Document(&pDocument))) pDocument = nullptr;
    return pDocument;
}

// Leaves the cancel flag at the FALSE set by the site, so the navigation goes on unless an
// override sets it.
void CHtmlView::OnBeforeNavigate2(LPCSTR, DWORD, LPCSTR, CByteArray&, LPCSTR, BOOL*)
{
}

void CHtmlView::OnNavigateComplete2(LPCSTR)
{
}

void CHtmlView::OnDocumentComplete(LPCSTR)
{
}

// With both arguments left alone, the browser opens the new window itself. Navigate2 does not send
// this event when there is no browser.
void CHtmlView::OnNewWindow2(LPDISPATCH*, BOOL*)
{
}
