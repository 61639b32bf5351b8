#pragma once
// Puts a bitmap into a rich edit document as a static OLE picture. User-interface thread only.
#include <windows.h>
#include <richedit.h>
#include <richole.h>

// Inserts the bitmap at the rich edit's current selection; the bitmap belongs to the picture
// from the call on, whatever happens. A failure throws COleException (the failing result code)
// and inserts nothing; every object made on the way is released on every path.
void InsertRichEditBitmap(IRichEditOle* pRichEditOle, HBITMAP hBitmap);
