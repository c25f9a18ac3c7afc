#include "ui/shell/MenuPopover.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/foundation/KeyboardFocus.h"
#include "ui/foundation/PopupPlacement.h"
#include "ui/foundation/Theme.h"

namespace olvane::ui {

MenuPopover::MenuPopover(QWidget* content)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::NoDropShadowWindowHint) {
    setWindowTitle(QStringLiteral("Olvane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);  // room for the outline
    layout->setSizeConstraint(QLayout::SetFixedSize);
    content->setParent(this);
    layout->addWidget(content);
}

QPoint MenuPopover::placement(const QRect& anchor, const QSize& size, const QRect& screen) {
    return PopupPlacement::below(anchor, size, screen);
}

void MenuPopover::showUnder(const QRect& anchor) {
    adjustSize();
    move(placement(anchor, size(), PopupPlacement::screenArea(anchor)));
    hadTheKeyboard_ = false;
    show();
    raise();
    activateWindow();
}

void MenuPopover::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() &&
        keyboardTakenFromIt()) {
        close();
    }
}

bool MenuPopover::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    hadTheKeyboard_ = hadTheKeyboard_ || isKeyboardFocusIn(eventType, message);
    return QWidget::nativeEvent(eventType, message, result);
}

// Qt's word that the popover is no longer active stands where the window system has nothing to
// say; on X11 the server must have given it the keyboard and given it to another window since.
bool MenuPopover::keyboardTakenFromIt() const {
    const auto holds = windowSystemGivesKeyboardTo(*this);
    return holds ? hadTheKeyboard_ && !*holds : true;
}

void MenuPopover::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MenuPopover::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    Q_EMIT closed();
}

void MenuPopover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::popoverBackground());
    QColor outline = Theme::black();
    outline.setAlphaF(0.15f);
    painter.setPen(outline);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace olvane::ui
