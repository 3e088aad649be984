/*
 * Builds the list of pictures to be made, one entry for each normal look, without drawing anything
 * or touching the disk. AllPictures runs addSkin once for each screen size and then appends the
 * fixed-size Icon entries, so both skins hold the same names and differ only in folder, pixel size
 * and skinHeight. Folder and name together become a file path, so the same two must not occur
 * twice.
 */
#include "PictureSet.h"

namespace pictures {
namespace {

void addSkin(std::vector<Picture>& out, int w, int h)
{
    const QString folder = QStringLiteral("%1x%2").arg(w).arg(h);
    // Takes 1920 × 1080 design units and truncates each axis on its own. For 1366 × 768, size(230,
    // 92) gives 1366·230/1920 = 163 by 768·92/1080 = 65.
    auto size = [w, h](int dw, int dh) { return QSize(ScaleX(w, dw), ScaleY(h, dh)); };
    // Sizes of the controls that wear each pair, from the board's layout tables.
    out.push_back({folder, QStringLiteral("btn_label"), Look::Label, size(130, 50), true, h});
    out.push_back({folder, QStringLiteral("DishImage"), Look::Dish, size(230, 92), true, h});
    out.push_back({folder, QStringLiteral("btn_f3"), Look::F3, size(105, 40), true, h});
    out.push_back({folder, QStringLiteral("btn_f5"), Look::F5, size(105, 40), true, h});
    out.push_back({folder, QStringLiteral("btn_normal"), Look::Normal, size(105, 40), true, h});
    out.push_back({folder, QStringLiteral("btn_up"), Look::Up, size(40, 40), true, h});
    out.push_back({folder, QStringLiteral("btn_down"), Look::Down, size(40, 40), true, h});
    out.push_back({folder, QStringLiteral("DishImage_warn"), Look::DishLate, size(230, 92), true, h});
    out.push_back({folder, QStringLiteral("OrderImage"), Look::Order, size(230, 62), true, h});
    // The background is exactly as large as the screen, so it bypasses the scaling.
    out.push_back({folder, QStringLiteral("backgroud"), Look::Background, QSize(w, h), false, h});
}

}  // namespace

std::vector<Picture> AllPictures()
{
    std::vector<Picture> out;
    addSkin(out, 1366, 768);
    addSkin(out, 1920, 1080);
    // The Icon pictures are drawn at the sizes of a 1920 × 1080 screen; the dialogs stretch them.
    const QString icon = QStringLiteral("Icon");
    out.push_back({icon, QStringLiteral("Floor"), Look::Floor, {160, 50}, true, 1080});
    out.push_back({icon, QStringLiteral("Table1"), Look::Table1, {100, 100}, true, 1080});
    out.push_back({icon, QStringLiteral("Table2"), Look::Table2, {100, 100}, true, 1080});
    out.push_back({icon, QStringLiteral("Table3"), Look::Table3, {100, 100}, true, 1080});
    out.push_back({icon, QStringLiteral("Table4"), Look::Table4, {100, 100}, true, 1080});
    // Up and Down already serve btn_up and btn_down in the skins, so a look alone does not
    // identify a picture.
    out.push_back({icon, QStringLiteral("bt_up"), Look::Up, {100, 100}, true, 1080});
    out.push_back({icon, QStringLiteral("bt_down"), Look::Down, {100, 100}, true, 1080});
    out.push_back({icon, QStringLiteral("Button"), Look::Button, {146, 46}, true, 1080});
    out.push_back({icon, QStringLiteral("Button2"), Look::Button2, {146, 46}, true, 1080});
    out.push_back({icon, QStringLiteral("ButtonGray"), Look::ButtonGray, {146, 46}, true, 1080});
    out.push_back({icon, QStringLiteral("StaticTable"), Look::StaticTable, {320, 46}, true, 1080});
    out.push_back({icon, QStringLiteral("BtnStatic"), Look::BtnStatic, {432, 46}, true, 1080});
    return out;
}

}  // namespace pictures
