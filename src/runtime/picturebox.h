#pragma once

#include "control.h"

#include <QIcon>
#include <cstdint>
#include <functional>

namespace Runtime {

// A hidden picture box: it holds an icon and receives mouse moves sent to its handle.
// Its handle and its picture's handle are 32-bit numbers that name it and its icon to
// the notification-area layer.
class PictureBox : public Control {
public:
    PictureBox();
    ~PictureBox() override;

    void create(QWidget *parent, const Bounds &bounds, const QIcon &picture);

    std::uint32_t hWnd() const { return m_handle; }
    std::uint32_t pictureHandle() const { return m_pictureHandle; }
    const QIcon &picture() const { return m_picture; }

    // Delivers a mouse move to the handler, as the window system would.
    void mouseMove(const MouseArgs &args);
    std::function<void(const MouseArgs &)> MouseMove;

    static PictureBox *fromHandle(std::uint32_t handle);
    static const QIcon *iconFromHandle(std::uint32_t handle);

private:
    void syncWidget() override {}
    QIcon m_picture;
    std::uint32_t m_handle = 0;
    std::uint32_t m_pictureHandle = 0;
};

} // namespace Runtime
