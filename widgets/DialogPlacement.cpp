#include "DialogPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QVariantList>
#include <QWindow>

#include <algorithm>

namespace {

// The places this showing of a dialog was given, the last one last, so that
// a report of one of them, late from the window manager, is not taken for the
// user moving it; and the frame the last one allowed for.
constexpr char PlacedAt[] = "velmoraPlacedAt";
constexpr char PlacedFrame[] = "velmoraPlacedFrame";
// Set once the user has pressed a key or a mouse button in this showing of
// a dialog: what it shows from then on follows the user's work, it is no
// longer opening.
constexpr char InUse[] = "velmoraInUse";

int ClampStart(int start, int length, int areaStart, int areaLength)
{
    // The far edge first, so that a frame larger than the area keeps its
    // near edge (the title bar, on top) inside it.
    start = std::min(start, areaStart + areaLength - length);
    return std::max(start, areaStart);
}

const QWidget* OwnerWindow(const QWidget* dialog)
{
    for (const QWidget* up = dialog->parentWidget(); up; up = up->parentWidget()) {
        if (up->isWindow() && up->isVisible())
            return up;
    }
    return nullptr;
}

QRect AvailableArea(const QWidget* dialog, const QWidget* owner)
{
    const QScreen* screen = owner ? owner->screen() : dialog->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

bool IsFrame(const QMargins& m)
{
    return !m.isNull() && m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0;
}

// The frame the window manager puts around `window`: its own once it has
// been framed, else the one `fallback` has, the best guess of the frame the
// window manager will add. Before the window manager has framed a window Qt
// knows no frame around it, and while the window manager is still building
// the frame Qt may read one with sides below zero and keep it.
QMargins FrameOf(const QWidget* window, const QWidget* fallback = nullptr)
{
    for (const QWidget* framed : {window, fallback}) {
        const QWindow* handle = framed ? framed->windowHandle() : nullptr;
        if (handle && IsFrame(handle->frameMargins()))
            return handle->frameMargins();
    }
    return {};
}

// Puts the window, inside its frame, at `at`. QWidget::move() takes the
// frame's corner and moves the window by the frame Qt knows, none before the
// window manager has framed the window, which then adds its frame around
// where the window is: a dialog placed at the top of the screen before that
// would have its title bar above the screen.
void MoveWindowTo(QWidget* dialog, const QPoint& at)
{
    const QPoint now = dialog->geometry().topLeft();
    if (now != at) {
        dialog->move(dialog->pos() + (at - now));
        return;
    }
    // Qt resizes a shown window at the place it last heard of, which may be
    // older than the dialog's own: a dialog made at the top-left corner and
    // growing as it opened went back there, its title bar above the screen,
    // while it took itself for placed.
    QWindow* window = dialog->windowHandle();
    if (window && window->position() != at)
        window->setGeometry(QRect(at, dialog->size()));
}

bool StillWherePlaced(const QWidget* dialog)
{
    return dialog->property(PlacedAt).toList().contains(dialog->geometry().topLeft());
}

bool IsInUse(const QWidget* dialog)
{
    return dialog->property(InUse).toBool();
}

// Moves the dialog to `at`, noted as a place it was given, so that the
// window manager's news of it is not taken for the user moving it.
void MoveToGiven(QWidget* dialog, const QPoint& at)
{
    if (at == dialog->geometry().topLeft())
        return;
    QVariantList placed = dialog->property(PlacedAt).toList();
    placed.removeOne(at);
    dialog->setProperty(PlacedAt, placed << at);
    MoveWindowTo(dialog, at);
}

// Where the dialog is now: the last place it was given while the window
// manager's news is of one of them, else where the user put it.
QPoint PlaceNow(const QWidget* dialog)
{
    const QVariantList placed = dialog->property(PlacedAt).toList();
    const QPoint at = dialog->geometry().topLeft();
    return placed.contains(at) ? placed.constLast().toPoint() : at;
}

// A dialog in use, or moved by the user, that has changed from `before` to
// its size now: where ResizedFrame puts it.
void KeepPlace(QWidget* dialog, const QSize& before)
{
    const QWidget* owner = OwnerWindow(dialog);
    const QRect available = AvailableArea(dialog, owner);
    if (!available.isValid())
        return;
    const QMargins frame = FrameOf(dialog, owner);
    const QRect was = QRect(PlaceNow(dialog), before).marginsAdded(frame);
    const QPoint corner =
        DialogPlacement::ResizedFrame(was, dialog->size().grownBy(frame), available, dialog->layoutDirection());
    MoveToGiven(dialog, corner + QPoint(frame.left(), frame.top()));
}

QDialog* DialogWindow(QObject* watched)
{
    auto* dialog = qobject_cast<QDialog*>(watched);
    return dialog && dialog->isWindow() ? dialog : nullptr;
}

// The dialog whose window holds `watched`, a widget the user presses on.
QDialog* DialogAround(QObject* watched)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget ? DialogWindow(widget->window()) : nullptr;
}

// The dialog shown in `watched`, when that is the window a dialog is shown
// in: the window, not the dialog, hears that it is on the screen.
QDialog* DialogShownIn(QObject* watched)
{
    auto* window = qobject_cast<QWindow*>(watched);
    if (!window || !window->handle() || !window->isExposed())
        return nullptr;
    QDialog* dialog = DialogWindow(QWidget::find(window->winId()));
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

// Watches the whole application: dialogs are made in many places, some once
// for the whole run (hidden and shown again), some for each use.
class Placer : public QObject
{
public:
    explicit Placer(QObject* parent) : QObject(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            // A spontaneous show is the window coming back from the task
            // bar, where the user left it.
            if (QDialog* dialog = DialogWindow(watched); dialog && !event->spontaneous())
                Shown(dialog);
            break;
        case QEvent::Resize:
            // A spontaneous resize is the user dragging an edge of the frame.
            if (QDialog* dialog = DialogWindow(watched); dialog && dialog->isVisible() && !event->spontaneous())
                Resized(dialog, static_cast<QResizeEvent*>(event)->oldSize());
            break;
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            if (QDialog* dialog = DialogAround(watched))
                dialog->setProperty(InUse, true);
            break;
        case QEvent::Move:
            if (QDialog* dialog = DialogWindow(watched); dialog && dialog->isVisible() && event->spontaneous())
                Reported(dialog);
            break;
        case QEvent::Expose:
            if (QDialog* dialog = DialogShownIn(watched))
                Reported(dialog);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Where the dialog was before, when it was made or last shown, is a
    // place its window has had too, and news of it may come late.
    static void Shown(QDialog* dialog)
    {
        dialog->setProperty(PlacedAt, QVariantList{dialog->geometry().topLeft()});
        dialog->setProperty(InUse, false);
        DialogPlacement::Place(dialog);
    }

    // Texts filled in on showing, or a language with longer ones, grow the
    // dialog after it was placed: it is centred again. In use, it grows as
    // the user works with it (a row added by a tick): centring it again
    // would move what is under the pointer.
    static void Resized(QDialog* dialog, const QSize& before)
    {
        if (!IsInUse(dialog) && StillWherePlaced(dialog))
            DialogPlacement::Place(dialog);
        else if (before.isValid())
            KeepPlace(dialog, before);
    }

    // The window manager tells where the dialog is once it has framed it,
    // with a frame other than the one its place allowed for, perhaps, and
    // tells of every place it was asked for, late: news of an earlier place
    // must not undo a later one. A place the dialog was never given is the
    // user's.
    static void Reported(QDialog* dialog)
    {
        const QVariantList placed = dialog->property(PlacedAt).toList();
        const QPoint at = dialog->geometry().topLeft();
        if (!placed.contains(at))
            return;
        const QPoint last = placed.constLast().toPoint();
        if (IsInUse(dialog)) {
            // Its last place is the one it keeps now.
            if (at != last)
                MoveWindowTo(dialog, last);
            return;
        }
        const QMargins frame = FrameOf(dialog, OwnerWindow(dialog));
        if (at != last || frame != dialog->property(PlacedFrame).value<QMargins>())
            DialogPlacement::Place(dialog);
    }
};

} // namespace

QPoint DialogPlacement::CentredFrame(const QSize& frame, const QRect& owner, const QRect& available)
{
    const QPoint centred = owner.center() - QRect(QPoint(0, 0), frame).center();
    return InsideArea(QRect(centred, frame), available);
}

QPoint DialogPlacement::CentredWindow(const QSize& size, const QMargins& frame, const QRect& owner,
                                      const QRect& available)
{
    return CentredFrame(size.grownBy(frame), owner, available) + QPoint(frame.left(), frame.top());
}

QPoint DialogPlacement::InsideArea(const QRect& frame, const QRect& available)
{
    return {ClampStart(frame.x(), frame.width(), available.x(), available.width()),
            ClampStart(frame.y(), frame.height(), available.y(), available.height())};
}

QPoint DialogPlacement::ResizedFrame(const QRect& before, const QSize& size, const QRect& available,
                                     Qt::LayoutDirection direction)
{
    const int left = direction == Qt::RightToLeft ? before.x() + before.width() - size.width() : before.x();
    return InsideArea(QRect(QPoint(left, before.y()), size), available);
}

void DialogPlacement::Place(QWidget* dialog)
{
    const QWidget* owner = OwnerWindow(dialog);
    const QRect available = AvailableArea(dialog, owner);
    if (!available.isValid())
        return;
    const QRect around = owner ? owner->geometry().marginsAdded(FrameOf(owner)) : available;
    const QMargins frame = FrameOf(dialog, owner);
    const QPoint at = CentredWindow(dialog->size(), frame, around, available);
    // Recorded first: moving may resize the dialog to its minimum size at
    // once, and that resize must find the dialog where it was placed.
    QVariantList placed = dialog->property(PlacedAt).toList();
    placed.removeOne(at);
    dialog->setProperty(PlacedAt, placed << at);
    dialog->setProperty(PlacedFrame, QVariant::fromValue(frame));
    MoveWindowTo(dialog, at);
}

void DialogPlacement::KeepForApplication()
{
    static QPointer<Placer> placer;
    if (placer || !qApp)
        return;
    placer = new Placer(qApp);
    qApp->installEventFilter(placer);
}
