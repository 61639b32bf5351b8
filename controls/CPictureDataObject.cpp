/*
 * Wraps one bitmap as an IDataObject and lets OLE build a static picture object from it. SetBitmap
 * must come first, since it fills the format that CreateStaticObject passes on; OLE then calls
 * back into GetData for its own copy.
 */
#include "controls/CPictureDataObject.h"

#include "platform/mfc/CException.h"

void CPictureDataObject::SetBitmap(HBITMAP hBitmap)
{
    FORMATETC format = {CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
    STGMEDIUM medium = {};
    medium.tymed = TYMED_GDI;
    medium.hBitmap = hBitmap;
    SetData(&format, &medium, TRUE);
}

IOleObject* CPictureDataObject::CreateStaticObject(IOleClientSite* pClientSite, IStorage* pStorage)
{
    IOleObject* pObject = nullptr;
    const HRESULT hr = OleCreateStaticFromData(this, IID_IOleObject, OLERENDER_FORMAT, &m_format, pClientSite,
                                               pStorage, reinterpret_cast<void**>(&pObject));
    if (FAILED(hr)) AfxThrowOleException(hr);
    return pObject;
}

STDMETHODIMP CPictureDataObject::QueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IUnknown || riid == IID_IDataObject) {
        *ppv = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CPictureDataObject::AddRef()
{
    return static_cast<ULONG>(++m_refCount);
}

STDMETHODIMP_(ULONG) CPictureDataObject::Release()
{
    if (--m_refCount > 0) return static_cast<ULONG>(m_refCount);
    // The destructor frees nothing, so an owned bitmap has to go here, before the delete.
    if (m_mediumOwned) ReleaseStgMedium(&m_medium);
    delete this;
    return 0;
}

STDMETHODIMP CPictureDataObject::GetData(FORMATETC*, STGMEDIUM* pmedium)
{
    // The receiver gets its own bitmap and, with pUnkForRelease null, frees it itself; a failed
    // copy leaves pmedium untouched.
    HANDLE copy = OleDuplicateData(m_medium.hBitmap, CF_BITMAP, 0);
    if (!copy) return E_HANDLE;
    pmedium->tymed = TYMED_GDI;
    pmedium->hBitmap = static_cast<HBITMAP>(copy);
    pmedium->pUnkForRelease = nullptr;
    return S_OK;
}

STDMETHODIMP CPictureDataObject::SetData(FORMATETC* pformatetc, STGMEDIUM* pmedium, BOOL fRelease)
{
    if (m_mediumOwned) ReleaseStgMedium(&m_medium);  // a medium set before is replaced
    m_format = *pformatetc;
    m_medium = *pmedium;
    // With fRelease FALSE the caller still owns the bitmap and must keep it alive while this
    // object uses it.
    m_mediumOwned = fRelease;
    return S_OK;
}
