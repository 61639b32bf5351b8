#include "tools/resgen/Canvas.h"
#include "tools/resgen/ResGen.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace {

// The frames of a button picture, as the skin library reads them.
constexpr int SKIN_BUTTON_FRAME_COUNT = 4;

// The colours of one skin.
struct Palette {
    DWORD cloth;      // table cloth
    DWORD clothLine;  // its woven lines
    DWORD panel;      // operation pane, tab strip and dialog backgrounds
    DWORD panelDark;
    DWORD back;       // card backs
    DWORD backLine;
    DWORD buttonTop;  // the table's buttons: face gradient, edge and label
    DWORD buttonBottom;
    DWORD buttonEdge;
    DWORD buttonText;
};

const Palette PALETTES[2] = {
    {Rgb(0, 96, 40), Rgb(0, 112, 50), Rgb(222, 236, 214), Rgb(150, 184, 132), Rgb(24, 80, 160), Rgb(90, 140, 220),
     Rgb(255, 228, 124), Rgb(222, 158, 36), Rgb(126, 76, 8), Rgb(104, 36, 0)},
    {Rgb(16, 52, 104), Rgb(24, 64, 124), Rgb(214, 226, 242), Rgb(120, 150, 196), Rgb(150, 28, 36), Rgb(220, 96, 96),
     Rgb(238, 246, 255), Rgb(146, 182, 232), Rgb(36, 66, 128), Rgb(14, 38, 98)},
};

bool Save(const CCanvas& c, const std::string& name, bool png)
{
    return png ? c.SavePng(name.c_str()) : c.SaveBmp(name.c_str());
}

bool WriteCardBack(const Palette& p, const char* name, int w, int h)
{
    CCanvas c(w, h);
    c.FillRoundRect({0, 0, w, h}, 5, Rgb(90, 90, 90));
    c.FillRoundRect({1, 1, w - 1, h - 1}, 4, Rgb(255, 255, 255));
    c.FillRoundRect({4, 4, w - 4, h - 4}, 3, p.back);
    // A diagonal lattice inside the frame.
    c.FillShape({5, 5, w - 5, h - 5}, p.backLine, [](double x, double y) {
        int a = int(x + y) % 8, b = int(x - y + 800) % 8;
        return a == 0 || b == 0;
    });
    return Save(c, name, false);
}

bool WriteTiles(const Palette& p)
{
    CCanvas cloth(128, 128, p.cloth);
    cloth.FillShape({0, 0, 128, 128}, p.clothLine, [](double x, double y) {
        return (int(x) + int(y)) % 16 == 0 || (int(x) - int(y) + 128) % 16 == 0;
    });
    CCanvas operate(64, 64);
    operate.FillGradient({0, 0, 64, 64}, p.panel, Mix(p.panel, p.panelDark, 0.5));
    CCanvas vertical(8, 32);
    for (int x = 0; x < 8; ++x)
        vertical.FillRect({x, 0, x + 1, 32}, Mix(p.panelDark, p.panel, 1.0 - (x < 4 ? 3 - x : x - 4) / 4.0));
    CCanvas horizontal(32, 6);
    horizontal.FillGradient({0, 0, 32, 6}, p.panel, p.panelDark);
    CCanvas dialog(64, 64, p.panel);
    return Save(cloth, "TableCloth.bmp", false) && Save(operate, "OperateBK.bmp", false) &&
           Save(vertical, "SplitterVerBK.bmp", false) && Save(horizontal, "SplitterHorBK.bmp", false) &&
           Save(dialog, "DialogBK.bmp", false);
}

// The table's caption-less buttons, each picture four frames of the button's size side by side
// (normal, hot, pressed, disabled), named in skin.ini's [Buttons] by control id.
struct ButtonArt {
    const char* file;
    const wchar_t* label;
    int width, height;
    bool onCloth;  // rounded, with the cloth in its corners; the others lie over the QR panel
};

const ButtonArt BUTTONS[] = {
    {"BtnStart.bmp", L"开始", 71, 36, true},        {"BtnPlay.bmp", L"出牌", 62, 32, true},
    {"BtnPass.bmp", L"不出", 62, 32, true},         {"BtnHint.bmp", L"提示", 62, 32, true},
    {"BtnLook.bmp", L"看牌", 75, 32, true},         {"BtnAutoOn.bmp", L"托管", 67, 28, true},
    {"BtnAutoOff.bmp", L"取消托管", 67, 28, true},  {"BtnSort.bmp", L"排序", 67, 28, true},
    {"BtnSoundOn.bmp", L"开音效", 67, 28, true},    {"BtnSoundOff.bmp", L"静音", 67, 28, true},
    {"BtnQr.bmp", L"二维码", 87, 68, true},         {"BtnPhone.bmp", L"手机", 60, 22, false},
    {"BtnQrClose.bmp", L"×", 19, 16, false},
};

// A small QR-code sign (three finder squares and a few modules) centred at the top of a box.
void DrawQrSign(CCanvas& c, int cx, int top, DWORD ink)
{
    const int size = 24, left = cx - size / 2;
    c.FillRect({left - 2, top - 2, left + size + 2, top + size + 2}, Rgb(255, 255, 255));
    for (POINT corner : {POINT{left, top}, POINT{left + 15, top}, POINT{left, top + 15}}) {
        c.FillRect({corner.x, corner.y, corner.x + 9, corner.y + 9}, ink);
        c.FillRect({corner.x + 1, corner.y + 1, corner.x + 8, corner.y + 8}, Rgb(255, 255, 255));
        c.FillRect({corner.x + 2, corner.y + 2, corner.x + 7, corner.y + 7}, ink);
    }
    for (POINT module : {POINT{17, 17}, POINT{20, 15}, POINT{15, 21}, POINT{21, 21}, POINT{11, 3}, POINT{3, 11}})
        c.FillRect({left + module.x, top + module.y, left + module.x + 3, top + module.y + 3}, ink);
}

bool WriteButton(const Palette& p, const ButtonArt& art)
{
    const int w = art.width, h = art.height;
    CCanvas c(w * SKIN_BUTTON_FRAME_COUNT, h, p.cloth);
    const DWORD white = Rgb(255, 255, 255);
    for (int frame = 0; frame < SKIN_BUTTON_FRAME_COUNT; ++frame) {
        DWORD top = p.buttonTop, bottom = p.buttonBottom, edge = p.buttonEdge, text = p.buttonText;
        int shift = 0;
        if (frame == 1) {  // hot: lighter
            top = Mix(top, white, 0.5);
            bottom = Mix(bottom, white, 0.3);
        } else if (frame == 2) {  // pressed: darker, turned over, the label a pixel down
            std::swap(top, bottom);
            top = Mix(top, edge, 0.2);
            shift = 1;
        } else if (frame == 3) {  // disabled: greyed
            top = Mix(top, Rgb(220, 220, 216), 0.8);
            bottom = Mix(bottom, Rgb(172, 172, 168), 0.8);
            edge = Mix(edge, Rgb(124, 124, 120), 0.8);
            text = Mix(text, Rgb(136, 136, 132), 0.8);
        }
        const LONG l = frame * w, r = l + w;
        const double radius = art.onCloth ? std::min(6, h / 4) : 0;
        c.FillRoundRect({l, 0, r, h}, radius, edge);
        // The face: a vertical gradient inside the edge, row by row through the rounded outline.
        const double fl = l + 1, fr = r - 1, ft = 1, fb = h - 1, fradius = radius > 1 ? radius - 1 : 0;
        auto inside = [=](double x, double y) {
            double cx = x < fl + fradius ? fl + fradius : (x > fr - fradius ? fr - fradius : x);
            double cy = y < ft + fradius ? ft + fradius : (y > fb - fradius ? fb - fradius : y);
            return x >= fl && x < fr && y >= ft && y < fb &&
                   (x - cx) * (x - cx) + (y - cy) * (y - cy) <= fradius * fradius + 0.01;
        };
        for (int y = 1; y < h - 1; ++y) c.FillShape({l, y, r, y + 1}, Mix(top, bottom, double(y - 1) / (h - 3)), inside);
        c.FillRect({LONG(l + radius + 1), 1, LONG(r - radius - 1), 2}, WithAlpha(white, 150));
        RECT box = {l + shift, shift, r + shift, h + shift};
        // The button font's 16 pixels where the label fits, else a size smaller.
        const int textHeight = h >= 28 && int(wcslen(art.label)) * 16 <= w - 6 ? 16 : 14;
        if (h >= 60) {
            DrawQrSign(c, l + w / 2 + shift, 8 + shift, text);
            box.top = h - 28 + shift;
        }
        c.DrawText(art.label, box, textHeight, FW_BOLD, text);
    }
    return Save(c, art.file, false);
}

bool WriteButtons(const Palette& p)
{
    for (const ButtonArt& art : BUTTONS)
        if (!WriteButton(p, art)) return false;
    return true;
}

// The waiting animation (four frames, one more dot each) and the phone around the QR code.
bool WriteDefaultSkinPictures()
{
    for (int frame = 0; frame < 4; ++frame) {
        CCanvas c(295, 28);
        c.FillRoundRect({0, 0, 295, 28}, 13, Argb(150, 0, 0, 0));
        std::wstring text = L"正在为您寻找其他玩家" + std::wstring(frame, L'.');
        c.DrawText(text.c_str(), {20, 0, 295, 28}, 15, FW_NORMAL, Rgb(255, 240, 160), DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (!Save(c, "waitsolo" + std::to_string(frame) + ".png", true)) return false;
    }
    // The QR code is drawn into the rectangle 29, 40, 32 and 120 pixels inside the picture.
    const int w = 230, h = 329;
    CCanvas phone(w, h);
    phone.FillRoundRect({0, 0, w, h}, 26, Rgb(40, 40, 46));
    phone.FillRoundRect({6, 6, w - 6, h - 6}, 22, Rgb(70, 72, 80));
    phone.FillRect({29, 40, w - 32, h - 120}, Rgb(255, 255, 255));
    phone.FillRoundRect({w / 2 - 22, 18, w / 2 + 22, 24}, 3, Rgb(30, 30, 34));
    phone.DrawText(L"扫一扫 手机上玩", {10, h - 112, w - 10, h - 80}, 16, FW_BOLD, Rgb(255, 255, 255));
    phone.FillEllipse(w / 2.0, h - 45, 18, 18, Rgb(30, 30, 34));
    phone.FillEllipse(w / 2.0, h - 45, 15, 15, Rgb(90, 92, 100));
    return Save(phone, "phone_erweima.png", true);
}

}  // namespace

bool WriteSkinPictures(int palette)
{
    const Palette& p = PALETTES[palette];
    bool ok = WriteTiles(p) && WriteButtons(p) && WriteCardBack(p, "CardBack_Small0.bmp", 68, 50) &&
              WriteCardBack(p, "CardBack_Small1.bmp", 50, 68) && WriteCardBack(p, "CardBack_Small2.bmp", 68, 50) &&
              WriteCardBack(p, "CardBack_Small3.bmp", 50, 68) && WriteCardBack(p, "CardBack_Large3.bmp", 71, 96);
    return ok && (palette != 0 || WriteDefaultSkinPictures());
}

bool WriteCommonSprites()
{
    // Each sprite fills the rectangle the table repaints for it.
    CCanvas ready(76, 38);
    ready.FillRoundRect({0, 0, 76, 38}, 10, Argb(230, 30, 150, 60));
    ready.DrawText(L"准备", {0, 0, 76, 38}, 20, FW_BOLD, Rgb(255, 255, 255));

    CCanvas logo(296, 282);
    logo.FillEllipse(148, 141, 140, 134, Argb(70, 255, 255, 255));
    logo.FillEllipse(148, 141, 122, 116, Argb(60, 0, 0, 0));
    logo.DrawText(L"包王", {0, 70, 296, 190}, 96, FW_BOLD, Argb(150, 255, 220, 120));
    logo.DrawText(L"三人对战 · 两副牌", {0, 196, 296, 226}, 18, FW_NORMAL, Argb(150, 255, 255, 255));

    // The countdown's two 13 x 23 digits go to (10, 18) and (24, 18).
    CCanvas clock(47, 54);
    clock.FillEllipse(10, 8, 8, 7, Rgb(200, 60, 40));
    clock.FillEllipse(37, 8, 8, 7, Rgb(200, 60, 40));
    clock.FillEllipse(23.5, 30, 23, 23, Rgb(220, 70, 40));
    clock.FillEllipse(23.5, 30, 19, 19, Rgb(255, 250, 235));

    CCanvas autoPlay(150, 34);
    autoPlay.FillRoundRect({0, 0, 150, 34}, 16, Argb(170, 0, 0, 0));
    autoPlay.DrawText(L"托管中…", {0, 0, 150, 34}, 18, FW_BOLD, Rgb(255, 220, 80));

    // Seat 2's mark starts 29 pixels left of the window's right edge, seat 3's 29 above its bottom.
    CCanvas banker(29, 29);
    banker.FillEllipse(14.5, 14.5, 14, 14, Rgb(160, 100, 10));
    banker.FillEllipse(14.5, 14.5, 12, 12, Rgb(250, 200, 60));
    banker.DrawText(L"包", {0, 0, 29, 29}, 17, FW_BOLD, Rgb(190, 20, 20));

    CCanvas mark(71, 96);
    mark.FillRoundRect({0, 0, 71, 96}, 5, Argb(90, 40, 90, 255));

    bool ok = Save(ready, "ready.png", true) && Save(logo, "logo.png", true) && Save(clock, "clock.png", true) &&
              Save(autoPlay, "tuoguanzhong.png", true) && Save(banker, "bw0.png", true) &&
              Save(banker, "bw2.png", true) && Save(banker, "bw3.png", true) && Save(mark, "mark.png", true);
    // The size of a bomb on the table, 4 to 12 cards.
    for (int n = 4; n <= 12 && ok; ++n) {
        CCanvas size(48, 24);
        size.FillRoundRect({0, 0, 48, 24}, 6, Argb(230, 200, 30, 20));
        std::wstring text = std::to_wstring(n) + L"炸";
        size.DrawText(text.c_str(), {0, 0, 48, 24}, 16, FW_BOLD, Rgb(255, 240, 120));
        ok = Save(size, std::to_string(n) + ".png", true);
    }
    return ok;
}
