#pragma once
// A data object that offers one bitmap to the OLE library, to make a static picture of it.
// User-interface thread only (the reference count is not atomic). Made with new; the creator
// takes the first reference through QueryInterface, and the last Release deletes it.
#include <windows.h>
#include <ole2.h>

class CPictureDataObject : public IDataObject {
public:
    CPictureDataObject() = default;
    CPictureDataObject(const CPictureDataObject&) = delete;
    CPictureDataObject& operator=(const CPictureDataObject&) = delete;

    // Stores the bitmap as CF_BITMAP on TYMED_GDI; the object owns it from now on.
    void SetBitmap(HBITMAP hBitmap);
    // A static picture object of the stored bitmap, with a reference for the caller; a failure
    // throws COleException.
    IOleObject* CreateStaticObject(IOleClientSite* pClientSite, IStorage* pStorage);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // Any format asked for gets a copy of the bitmap.
    STDMETHODIMP GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) override;
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP SetData(FORMATETC* pformatetc, STGMEDIUM* pmedium, BOOL fRelease) override;
    STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP DUnadvise(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

private:
    virtual ~CPictureDataObject() = default;

    int m_refCount = 0;
    BOOL m_mediumOwned = FALSE;
    STGMEDIUM m_medium = {};
    FORMATETC m_format = {};
};
