#pragma once
// Draws card bitmaps onto one device context through their masks, with the two memory contexts
// of one drawing made once for all its cards. Lives for one drawing call.
#include <windows.h>

class CCardPainter {
public:
    explicit CCardPainter(HDC target);
    ~CCardPainter();
    CCardPainter(const CCardPainter&) = delete;
    CCardPainter& operator=(const CCardPainter&) = delete;

    HDC Target() const { return m_target; }
    // The image must be black where its mask is white: the mask clears the card's shape on the
    // target with AND, the image fills it with OR. Without a mask a plain copy.
    void Draw(HBITMAP image, HBITMAP mask, int x, int y, int cx, int cy);

private:
    HDC m_target;
    HDC m_source;
    HDC m_mask;
    HGDIOBJ m_oldSource = nullptr;
    HGDIOBJ m_oldMask = nullptr;
    COLORREF m_oldText;
    COLORREF m_oldBack;
};
