#pragma once
// A gradient of several colour stops along one direction, laid out as bands of one colour each
// and painted band by band; it may be rotated along its length and painted in part. A plain
// value object; the painter draws into whatever device context it is given.
#include "platform/mfc/afxwin.h"

#include <climits>
#include <initializer_list>
#include <vector>

struct GradientBand {
    COLORREF colour;
    int size;  // pixels along the direction
    bool operator==(const GradientBand&) const = default;
};
using GradientBands = std::vector<GradientBand>;

class CGradientPainter {
public:
    enum Direction { LeftToRight = 0, RightToLeft = 1, TopToBottom = 2, BottomToTop = 3 };
    static constexpr int kUnlimited = INT_MAX;

    virtual ~CGradientPainter() = default;

    // The colours, at equal shares of the length.
    void SetStops(std::initializer_list<COLORREF> colours);
    void SetDirection(int nDirection) { m_nDirection = nDirection; }
    int GetDirection() const { return m_nDirection; }

    // Fills [from, to) of the rectangle along the direction (to -1: to the end), the gradient
    // rotated by shift pixels.
    virtual void Draw(CDC* pDC, const CRect& rect, int from = 0, int to = -1, int shift = 0) const;
    // The band list of [from, to) of a length, the gradient rotated by shift pixels.
    virtual GradientBands MakeShiftedBands(int shift, int length, int from, int to, int maximum) const;
    // The band list of [from, to) of a length, at most maximum bands.
    virtual GradientBands MakeBands(int length, int from, int to, int maximum) const;
    // The bands of one segment of a length from colour A to colour B, cut to [from, to).
    virtual GradientBands MakeSegmentBands(COLORREF crA, COLORREF crB, int length, int from, int to,
                                           int maximum) const;

    // The part of the rectangle covering [start, end) counted from the direction's starting edge.
    CRect GetBandRect(const CRect& rect, int start, int end) const;

private:
    std::vector<COLORREF> m_stops;
    std::vector<double> m_weights;  // percent of the length, one per segment
    int m_nDirection = LeftToRight;
};
