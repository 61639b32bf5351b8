/*
 * Turns a bitmap into a static OLE object and puts it into a rich edit document. The bitmap is
 * wrapped in a data object, which makes the static object in a storage held in memory. The control
 * then receives object, storage and client site together. A failing code given to Check throws, so
 * InsertObject is reached only when the checked steps before it succeeded.
 */
#include "controls/InsertRichEditBitmap.h"

#include <wrl/client.h>

#include "controls/CPictureDataObject.h"
#include "platform/mfc/CException.h"

// References handed to us are adopted through GetAddressOf: this library's ComPtr::Attach adds
// a reference of its own.
using Microsoft::WRL::ComPtr;

namespace {

void Check(HRESULT hr)
{
    if (FAILED(hr)) AfxThrowOleException(hr);
}

}  // namespace

void InsertRichEditBitmap(IRichEditOle* pRichEditOle, HBITMAP hBitmap)
{
    auto* pPicture = new CPictureDataObject;
    ComPtr<IDataObject> dataObject;
    pPicture->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(dataObject.GetAddressOf()));
    // Done before the first Check that can throw, so the picture already holds the bitmap when a
    // later step fails.
    pPicture->SetBitmap(hBitmap);

    ComPtr<IOleClientSite> clientSite;
    Check(pRichEditOle->GetClientSite(clientSite.GetAddressOf()));
    ComPtr<ILockBytes> lockBytes;
    // TRUE frees the memory with the last reference to the lock bytes.
    Check(CreateILockBytesOnHGlobal(nullptr, TRUE, lockBytes.GetAddressOf()));
    ComPtr<IStorage> storage;
    Check(StgCreateDocfileOnILockBytes(lockBytes.Get(), STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0,
                                       storage.GetAddressOf()));

    ComPtr<IOleObject> object;
    *object.GetAddressOf() = pPicture->CreateStaticObject(clientSite.Get(), storage.Get());  // adopted
    Check(OleSetContainedObject(object.Get(), TRUE));

    REOBJECT reobject = {};
    reobject.cbStruct = sizeof reobject;
    reobject.cp = REO_CP_SELECTION;
    Check(object->GetUserClassID(&reobject.clsid));
    // These pointers are lent: the ComPtrs keep their own references until this function returns.
    reobject.poleobj = object.Get();
    reobject.pstg = storage.Get();
    reobject.polesite = clientSite.Get();
    reobject.dvaspect = DVASPECT_CONTENT;
    Check(pRichEditOle->InsertObject(&reobject));
}
