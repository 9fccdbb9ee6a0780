/*
 * Gives each PictureBox two numeric handles and keeps a process-wide map from box handle to box,
 * so code holding only a number can find the box or its icon. The constructor registers each box
 * and the destructor removes it.
 */
#include "picturebox.h"

#include "twips.h"

#include <QLabel>
#include <map>

namespace Runtime {

namespace {
// Handles are small odd numbers, never 0, so a zero field in a record means "none".
std::uint32_t nextHandle = 0x101;
std::map<std::uint32_t, PictureBox *> &boxes()
{
    static std::map<std::uint32_t, PictureBox *> table;
    return table;
}
} // namespace

PictureBox::PictureBox() : m_handle(nextHandle), m_pictureHandle(nextHandle + 2)
{
    // Each box uses up four numbers: its handle, and its picture's handle two above it. For
    // example, 0x101 and 0x103, then 0x105 and 0x107 for the next box.
    nextHandle += 4;
    boxes()[m_handle] = this;
}

PictureBox::~PictureBox() { boxes().erase(m_handle); }

void PictureBox::create(QWidget *parent, const Bounds &bounds, const QIcon &picture)
{
    m_bounds = bounds;
    m_picture = picture;
    auto *label = new QLabel(parent);
    label->setPixmap(picture.pixmap(32, 32));
    attachWidget(label);
    label->adjustSize(); // sizes itself to its picture
    m_bounds.width = twipsFromPixelsX(label->width());
    m_bounds.height = twipsFromPixelsY(label->height());
    label->hide();
}

void PictureBox::mouseMove(const MouseArgs &args)
{
    if (MouseMove)
        MouseMove(args);
}

PictureBox *PictureBox::fromHandle(std::uint32_t handle)
{
    const auto found = boxes().find(handle);
    return found == boxes().end() ? nullptr : found->second;
}

const QIcon *PictureBox::iconFromHandle(std::uint32_t handle)
{
    // This is a linear scan, because the map is keyed by box handle, not by picture handle.
    for (const auto &[boxHandle, box] : boxes())
        if (box->m_pictureHandle == handle)
            return &box->m_picture;
    return nullptr;
}

} // namespace Runtime
