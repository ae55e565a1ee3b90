#include "DialogPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace {

// Where a dialog was last put, so a change of size can tell whether the user
// has moved it since.
constexpr char PlacedAt[] = "velmoraPlacedAt";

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

// A window's position is that of its frame.
void MoveFrameTo(QWidget* dialog, const QPoint& at)
{
    if (dialog->pos() != at)
        dialog->move(at);
}

// Where the user put it, as far as the screen allows.
void KeepOnScreen(QWidget* dialog)
{
    const QRect available = AvailableArea(dialog, OwnerWindow(dialog));
    if (available.isValid())
        MoveFrameTo(dialog, DialogPlacement::InsideArea(dialog->frameGeometry(), available));
}

bool IsDialogWindow(const QObject* watched)
{
    const auto* dialog = qobject_cast<const QDialog*>(watched);
    return dialog && dialog->isWindow();
}

// Watches the whole application: dialogs are made in many places, some once
// for the whole run (hidden and shown again), some for each use.
class Placer : public QObject
{
public:
    explicit Placer(QObject* parent) : QObject(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Resize) || !IsDialogWindow(watched))
            return false;
        // A spontaneous show is the window coming back from the task bar,
        // where the user left it; a spontaneous resize is the user dragging
        // an edge of the frame.
        if (event->spontaneous())
            return false;
        auto* dialog = static_cast<QWidget*>(watched);
        if (type == QEvent::Show) {
            DialogPlacement::Place(dialog);
        } else if (dialog->isVisible()) {
            // Texts filled in on showing, or a language with longer ones,
            // grow the dialog after it was placed.
            if (dialog->pos() == dialog->property(PlacedAt).toPoint())
                DialogPlacement::Place(dialog);
            else
                KeepOnScreen(dialog);
        }
        return false;
    }
};

} // namespace

QPoint DialogPlacement::CentredFrame(const QSize& frame, const QRect& owner, const QRect& available)
{
    const QPoint centred = owner.center() - QRect(QPoint(0, 0), frame).center();
    return InsideArea(QRect(centred, frame), available);
}

QPoint DialogPlacement::InsideArea(const QRect& frame, const QRect& available)
{
    return {ClampStart(frame.x(), frame.width(), available.x(), available.width()),
            ClampStart(frame.y(), frame.height(), available.y(), available.height())};
}

void DialogPlacement::Place(QWidget* dialog)
{
    const QWidget* owner = OwnerWindow(dialog);
    const QRect available = AvailableArea(dialog, owner);
    if (!available.isValid())
        return;
    const QRect around = owner ? owner->frameGeometry() : available;
    const QPoint at = CentredFrame(dialog->frameGeometry().size(), around, available);
    MoveFrameTo(dialog, at);
    dialog->setProperty(PlacedAt, at);
}

void DialogPlacement::KeepForApplication()
{
    static QPointer<Placer> placer;
    if (placer || !qApp)
        return;
    placer = new Placer(qApp);
    qApp->installEventFilter(placer);
}
