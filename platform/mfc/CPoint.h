/*
 * Adds construction, comparison and arithmetic to POINT: a point plus or minus a size gives a
 * point, and the difference of two points a size.
 */
#pragma once
// A position (x, y), usable wherever the API takes a POINT.
#include <windows.h>

#include "platform/mfc/CSize.h"

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int initX, int initY) : POINT{initX, initY} {}
    CPoint(POINT p) : POINT(p) {}
    // Each half goes through short to keep its sign: a low word of 0xFFFB becomes -5, as happens
    // left of the client area while the mouse is captured.
    explicit CPoint(LPARAM packed)  // the point of a mouse message
        : POINT{static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))} {}

    void Offset(int dx, int dy) { x += dx; y += dy; }
    void SetPoint(int X, int Y) { x = X; y = Y; }
    bool operator==(const POINT& p) const { return x == p.x && y == p.y; }
    CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
    CSize operator-(POINT p) const { return CSize(x - p.x, y - p.y); }
    CPoint& operator+=(SIZE s) { Offset(s.cx, s.cy); return *this; }
    CPoint& operator-=(SIZE s) { Offset(-s.cx, -s.cy); return *this; }
};
