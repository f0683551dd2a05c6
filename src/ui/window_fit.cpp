#include "ui/window_fit.h"

#include "core/window_sizes.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace tavrel::ui {

namespace {

// A frame the window manager has not drawn yet: a title bar and thin borders.
constexpr int kTitleBar = 30;
constexpr int kBorder = 4;

class WindowFitter : public QObject {
public:
    WindowFitter(QWidget* window, QSize roomy) : QObject(window), window_(window), roomy_(roomy) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_) {
            if (event->type() == QEvent::Show) fit();
            if (event->type() == QEvent::Hide && !window_->isMinimized() && !window_->isMaximized()) keep();
        }
        return false;
    }

private:
    void fit() {
        const QRect room = ScreenRoom(window_);
        if (QLayout* l = window_->layout()) l->activate();
        const QSize least = window_->minimumSizeHint().expandedTo(window_->minimumSize());
        QSize size = window_->sizeHint().expandedTo(roomy_);
        if (auto kept = RememberedWindowSizes().find(window_->objectName().toStdString())) size = QSize(kept->width, kept->height);
        // A size its maker gave the window before it first showed is kept (within the screen).
        if (!shown_ && window_->testAttribute(Qt::WA_Resized)) size = window_->size();
        shown_ = true;
        size = size.expandedTo(least).boundedTo(room.size()).boundedTo(window_->maximumSize());
        window_->resize(size);
        // Centred on the window it belongs to, else where it was put; its frame on the screen.
        const QScreen* screen = window_->screen() ? window_->screen() : QApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : room;
        QRect place(window_->pos(), size + QSize(area.width() - room.width(), area.height() - room.height()));
        if (const QWidget* owner = window_->parentWidget() ? window_->parentWidget()->window() : nullptr; owner && owner->isVisible())
            place.moveCenter(owner->frameGeometry().center());
        place.moveRight(std::min(place.right(), area.right()));
        place.moveBottom(std::min(place.bottom(), area.bottom()));
        place.moveLeft(std::max(place.left(), area.left()));
        place.moveTop(std::max(place.top(), area.top()));
        window_->move(place.topLeft());
    }
    void keep() {
        RememberedWindowSizes().keep(window_->objectName().toStdString(), {window_->width(), window_->height()});
    }

    QWidget* window_;
    QSize roomy_;
    bool shown_ = false;
};

}  // namespace

QRect ScreenRoom(const QWidget* window) {
    const QScreen* screen = window && window->screen() ? window->screen() : QApplication::primaryScreen();
    if (!screen) return QRect(0, 0, 1024, 768);
    QRect area = screen->availableGeometry();
    int top = kTitleBar, side = kBorder;
    if (window && window->isVisible()) {
        const QRect frame = window->frameGeometry(), inner = window->geometry();
        if (frame != inner) {
            top = inner.top() - frame.top();
            side = inner.left() - frame.left();
        }
    }
    return area.adjusted(side, top, -side, -side);
}

void FitWindow(QWidget* window, QSize roomy) {
    if (!window) return;
    window->installEventFilter(new WindowFitter(window, roomy));
}

}  // namespace tavrel::ui
