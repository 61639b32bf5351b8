/*
 * Lets a test steer code that inserts an object into a rich edit down a failure path, then see
 * whether it gave back its references. Both doubles take their IUnknown from CountedUnknown, and
 * the site is a member of the OLE double, so the two share one lifetime. GetClientSite and
 * InsertObject first consult a result field the test sets beforehand.
 */
#pragma once
// Test doubles of a rich edit's OLE side: a client site that counts its references, and an
// IRichEditOle that hands out that site and makes a chosen step fail, otherwise passing on to
// the real control's interface. Both live on the test's stack and count, never delete.
#include <windows.h>
#include <ole2.h>
#include <richedit.h>
#include <richole.h>

// The IUnknown of a double: one interface, references counted from the test's own.
template <class Interface>
class CountedUnknown : public Interface {
public:
    explicit CountedUnknown(REFIID iid) : m_iid(iid) {}
    // Balanced use brings this back to 1; a higher value means a reference was kept, a lower one
    // that too many were released.
    int refs = 1;  // the test's own
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == m_iid) {
            *ppv = this;
            // A pointer handed out carries its own reference, which the caller must release.
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++refs); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--refs); }

private:
    IID m_iid;
};

class CountingClientSite : public CountedUnknown<IOleClientSite> {
public:
    CountingClientSite() : CountedUnknown(IID_IOleClientSite) {}
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** ppmk) override
    {
        *ppmk = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetContainer(IOleContainer** ppContainer) override
    {
        *ppContainer = nullptr;
        // The out pointer is cleared along with the failure, so the caller is not left with a
        // stray value.
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }
};

class FailingRichEditOle : public CountedUnknown<IRichEditOle> {
public:
    explicit FailingRichEditOle(IRichEditOle* real) : CountedUnknown(IID_IRichEditOle), m_real(real) {}
    // Only failure codes have an effect; the default lets the call go through.
    HRESULT clientSiteResult = S_OK;
    HRESULT insertResult = S_OK;
    CountingClientSite site;

    STDMETHODIMP GetClientSite(LPOLECLIENTSITE* lplpolesite) override
    {
        if (FAILED(clientSiteResult)) {
            *lplpolesite = nullptr;
            return clientSiteResult;
        }
        // Counted for the caller, so site.refs goes from 1 to 2 until the caller releases it. The
        // failure branch above takes no reference.
        site.AddRef();
        *lplpolesite = &site;
        return S_OK;
    }
    STDMETHODIMP_(LONG) GetObjectCount() override { return m_real->GetObjectCount(); }
    STDMETHODIMP_(LONG) GetLinkCount() override { return m_real->GetLinkCount(); }
    STDMETHODIMP GetObject(LONG iob, REOBJECT* lpreobject, DWORD dwFlags) override
    { return m_real->GetObject(iob, lpreobject, dwFlags); }
    // A chosen failure returns before the real control is reached, so its object count stays as it
    // was and the interfaces in the structure remain the caller's to release.
    STDMETHODIMP InsertObject(REOBJECT* lpreobject) override
    { return FAILED(insertResult) ? insertResult : m_real->InsertObject(lpreobject); }
    // From here on the methods exist because the interface declares them pure; without bodies the
    // double could not be instantiated.
    STDMETHODIMP ConvertObject(LONG, REFCLSID, LPCSTR) override { return E_NOTIMPL; }
    STDMETHODIMP ActivateAs(REFCLSID, REFCLSID) override { return E_NOTIMPL; }
    STDMETHODIMP SetHostNames(LPCSTR, LPCSTR) override { return E_NOTIMPL; }
    STDMETHODIMP SetLinkAvailable(LONG, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP SetDvaspect(LONG, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP HandsOffStorage(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP SaveCompleted(LONG, LPSTORAGE) override { return E_NOTIMPL; }
    STDMETHODIMP InPlaceDeactivate() override { return E_NOTIMPL; }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT*) override { return E_NOTIMPL; }
    STDMETHODIMP ImportDataObject(LPDATAOBJECT, CLIPFORMAT, HGLOBAL) override { return E_NOTIMPL; }

private:
    // Borrowed without AddRef, so the real interface must outlive this double.
    IRichEditOle* m_real;
};
