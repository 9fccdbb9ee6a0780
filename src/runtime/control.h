#pragma once

#include "colour.h"

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

// Controls are the program's view of its window's widgets, in the window's own terms:
// places in twips, captions, values, colours and handlers named by event.
//
// Each control keeps its settings itself. Settings that a long search writes once per
// pass (captions, widths, tooltips, a text box's text) are cheap: the new value is
// stored and readable at once, and reaches the widget only when the event pump services
// events or the event loop is about to wait (see deferredupdates.h). A control without a
// widget works the same way, which lets the search logic run without a screen.
namespace Runtime {

struct MouseArgs {
    int button = 0; // 1 left, 2 right, 4 middle, as a bit set
    int shift = 0;  // 1 Shift, 2 Ctrl, 4 Alt
    double x = 0;   // twips from the control's left edge
    double y = 0;   // twips from the control's top edge
};

// Place and size in twips.
struct Bounds {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

QRect pixelRect(const Bounds &twips);

class Control {
public:
    Control() = default;
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;
    virtual ~Control();

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    const Bounds &bounds() const { return m_bounds; }

    QWidget *widget() const { return m_widget; }

    // Pushes every stored setting to the widget now.
    void sync();

    // Moves the widget's top and bottom edges by this many pixels beyond its bounds
    // (negative: up), as a label does that grows over a neighbour to show its whole
    // caption; 0 and 0 put it back in its bounds. The bounds themselves stay. O(1).
    void shiftEdges(int top, int bottom);

protected:
    void attachWidget(QWidget *widget);
    // The widget's place in pixels: its bounds, with the edges shifted.
    QRect pixelGeometry() const { return pixelRect(m_bounds).adjusted(0, m_topShift, 0, m_bottomShift); }
    // Records that a setting changed; the widget catches up at the next flush.
    void markDirty();
    virtual void syncWidget() = 0;

    Bounds m_bounds;

private:
    friend class DeferredUpdates;
    QPointer<QWidget> m_widget;
    int m_topShift = 0;
    int m_bottomShift = 0;
    bool m_enabled = true;
    bool m_dirty = false;
};

// Installs a filter that hands the widget's mouse moves (with no widget-side meaning)
// and clicks to a control's handlers, named by address and read at each event, so that
// a handler assigned later is the one called:
//
//     routeMouse(label, &MouseMove, &Click, true);
//
// Either address may be null: that event stays the widget's own. `consume`: a routed
// event goes no further, whether or not its handler is set.
void routeMouse(QWidget *widget, const std::function<void(const MouseArgs &)> *mouseMove,
                const std::function<void()> *click, bool consume);

} // namespace Runtime
