/*
 * Turns a list of colour stops into runs of solid colour and fills them one after another. Draw
 * asks MakeShiftedBands for the runs of the wanted part; that relies on MakeBands, which splits
 * the length among the stop pairs and has MakeSegmentBands step the colour within each pair.
 * Rotation works on the finished list, by cutting it in two and swapping the parts. Positions
 * count from the direction's starting edge until GetBandRect turns them into coordinates, so the
 * band making is the same for all four directions.
 */
#include "controls/CGradientPainter.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The part [from, to) of a band list laid end to end from 0.
GradientBands CutBands(const GradientBands& bands, int from, int to)
{
    GradientBands cut;
    int start = 0;
    for (const GradientBand& band : bands) {
        const int end = start + band.size;
        const int left = std::max(start, from), right = std::min(end, to);
        // A band outside the range gives right <= left and is dropped. Bands of 10, 10 and 10 cut
        // to [5, 22) become 5, 10 and 2.
        if (right > left) cut.push_back({band.colour, right - left});
        start = end;
        if (start >= to) break;
    }
    return cut;
}

}  // namespace

void CGradientPainter::SetStops(std::initializer_list<COLORREF> colours)
{
    m_stops.assign(colours);
    m_weights.clear();
    // Five stops make four segments of 25 percent each; with fewer than two stops the weights stay
    // empty.
    if (m_stops.size() > 1) m_weights.assign(m_stops.size() - 1, 100.0 / static_cast<double>(m_stops.size() - 1));
}

void CGradientPainter::Draw(CDC* pDC, const CRect& rect, int from, int to, int shift) const
{
    if (m_stops.empty()) return;
    const bool palette = (pDC->GetDeviceCaps(RASTERCAPS) & RC_PALETTE) != 0;
    // Below 8 bits per pixel the part is filled with the first stop alone. Here to may still be
    // -1, which GetBandRect resolves itself.
    if (!palette && pDC->GetDeviceCaps(BITSPIXEL) * pDC->GetDeviceCaps(PLANES) < 8) {
        pDC->FillSolidRect(GetBandRect(rect, from, to), m_stops.front());
        return;
    }
    // The two vertical directions have the highest enum values, so one comparison chooses between
    // height and width.
    const int length = m_nDirection >= TopToBottom ? rect.Height() : rect.Width();
    if (to == -1) to = length;
    int position = from;
    for (const GradientBand& band : MakeShiftedBands(shift, length, from, to, palette ? 236 : kUnlimited)) {
        pDC->FillSolidRect(GetBandRect(rect, position, position + band.size), band.colour);
        position += band.size;
    }
}

GradientBands CGradientPainter::MakeShiftedBands(int shift, int length, int from, int to, int maximum) const
{
    // Brings a shift of either sign into [0, length): with length 100, -30 becomes 70 and 130
    // becomes 30. The length is added because % keeps the sign; a zero length would divide by
    // zero.
    if (length != 0) shift = ((shift % length) + length) % length;
    if (shift == 0 || m_stops.size() < 2) return MakeBands(length, from, to, maximum);
    if (to == -1) to = length;
    // The whole gradient is made even for a small range, because the range applies to the rotated
    // order.
    const GradientBands full = MakeBands(length, 0, -1, maximum);
    if (full.size() < 2) return {{m_stops.front(), to - from}};
    // The last shift pixels move to the front.
    GradientBands rotated = CutBands(full, length - shift, length);
    // With length 100 and shift 30 the result is [70, 100) followed by [0, 70).
    const GradientBands rest = CutBands(full, 0, length - shift);
    rotated.insert(rotated.end(), rest.begin(), rest.end());
    return CutBands(rotated, from, to);
}

GradientBands CGradientPainter::MakeBands(int length, int from, int to, int maximum) const
{
    if (to == -1) to = length;
    if (m_stops.empty()) return {};
    if (m_stops.size() == 1) return {{m_stops.front(), to - from}};
    const int segments = static_cast<int>(m_stops.size()) - 1;
    // The cap is shared equally: 236 bands over 4 segments leave 59 for each.
    const int perSegment = maximum / segments;
    GradientBands bands;
    double share = 0;
    int start = 0;
    for (int i = 0; i < segments; ++i) {
        share += m_weights[i];
        // The last segment takes the exact length, so rounding down leaves no gap: three segments
        // of 100 pixels end at 33, 66 and 100.
        const int end = i == segments - 1 ? length : static_cast<int>(length * share * 0.01);
        if (end > from) {
            // The range handed on is relative to this segment's own start, not to the whole
            // length.
            const GradientBands part = MakeSegmentBands(m_stops[i], m_stops[i + 1], end - start,
                                                        std::max(start, from) - start, std::min(to, end) - start,
                                                        perSegment);
            bands.insert(bands.end(), part.begin(), part.end());
            if (end >= to) break;
        }
        start = end;
    }
    return bands;
}

GradientBands CGradientPainter::MakeSegmentBands(COLORREF crA, COLORREF crB, int length, int from, int to,
                                                 int maximum) const
{
    if (to == -1) to = length;
    const int diff[3] = {GetRValue(crB) - GetRValue(crA), GetGValue(crB) - GetGValue(crA),
                         GetBValue(crB) - GetBValue(crA)};
    int count = std::max({std::abs(diff[0]), std::abs(diff[1]), std::abs(diff[2])});
    // One band per step of the channel that changes most, limited by the cap and the pixels: a
    // change of 100 over 40 pixels gives 40 bands. At least 1, so that equal colours do not divide
    // by zero below.
    count = std::max(std::min({count, maximum, length}), 1);
    const float step[3] = {static_cast<float>(diff[0]) / count, static_cast<float>(diff[1]) / count,
                           static_cast<float>(diff[2]) / count};
    const float pixels = static_cast<float>(length) / count;
    GradientBands bands;
    for (int u = 0; u < count; ++u) {
        const int start = static_cast<int>(u * pixels);
        // Truncation makes sizes differ by a pixel: 10 pixels in 4 bands give 2, 3, 2 and 3. The
        // last band ends exactly at length.
        const int end = u == count - 1 ? length : static_cast<int>((u + 1) * pixels);
        if (end <= from) continue;
        // u stops at count - 1, so a channel going from 0 to 100 in 40 bands ends at 97; colour B
        // itself starts the next segment.
        auto channel = [&](int a, int c) { return static_cast<BYTE>(a + static_cast<int>(u * step[c])); };
        const COLORREF colour = RGB(channel(GetRValue(crA), 0), channel(GetGValue(crA), 1), channel(GetBValue(crA), 2));
        const int size = std::min(end, to) - std::max(start, from);
        if (size > 0) bands.push_back({colour, size});
        if (end >= to) break;
    }
    return bands;
}

CRect CGradientPainter::GetBandRect(const CRect& rect, int start, int end) const
{
    CRect band = rect;
    switch (m_nDirection) {
    case LeftToRight:
        if (end == -1) end = rect.Width();
        band.left = rect.left + start, band.right = rect.left + end;
        break;
    case RightToLeft:
        if (end == -1) end = rect.Width();
        // Measured back from the right edge: in a rectangle from 10 to 110, [0, 20) covers x from
        // 90 to 110.
        band.left = rect.right - end, band.right = rect.right - start;
        break;
    case TopToBottom:
        if (end == -1) end = rect.Height();
        band.top = rect.top + start, band.bottom = rect.top + end;
        break;
    case BottomToTop:
        if (end == -1) end = rect.Height();
        band.top = rect.bottom - end, band.bottom = rect.bottom - start;
        break;
    default:
        break;
    }
    return band;
}
