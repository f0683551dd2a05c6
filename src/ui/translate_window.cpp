#include "ui/translate_window.h"

#include "core/translation.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QToolButton>
#include <QWidget>

#include <cstring>
#include <optional>

namespace tavrel {

namespace {

// The text of a key: the language file first, then the built-in English.
std::optional<QString> findText(const QString& key) {
    if (key.isEmpty()) return std::nullopt;
    const std::string k = key.toStdString();
    if (auto loaded = LookupLoaded(k)) return QString::fromStdString(*loaded);
    if (auto builtIn = BuiltInEnglish(k)) return QString::fromUtf8(builtIn->data(), static_cast<qsizetype>(builtIn->size()));
    return std::nullopt;
}

bool isClass(const QObject* object, const char* name) { return std::strcmp(object->metaObject()->className(), name) == 0; }

void setCaption(QWidget* widget, const QString& text, bool isTheWindow) {
    if (isClass(widget, "QLabel")) {
        static_cast<QLabel*>(widget)->setText(text);
    } else if (isClass(widget, "QGroupBox")) {
        static_cast<QGroupBox*>(widget)->setTitle(text);
    } else if (isClass(widget, "QPushButton") || isClass(widget, "QRadioButton") || isClass(widget, "QCheckBox")) {
        static_cast<QAbstractButton*>(widget)->setText(text);
    } else if (isClass(widget, "QToolButton")) {
        auto* button = static_cast<QToolButton*>(widget);
        if (!button->icon().isNull()) button->setText(text);
    } else if (isTheWindow && widget->isWindow()) {
        // Every window is a form of its own class (a QDialog or QMainWindow subclass): the
        // title is the form's caption.
        widget->setWindowTitle(text);
    }
}

void translateWidget(QWidget* widget, bool isTheWindow) {
    const QString name = widget->objectName();
    if (name.isEmpty()) return;
    if (auto text = findText(name)) setCaption(widget, *text, isTheWindow);
    if (name.size() > 3) {
        if (auto hint = findText(QStringLiteral("hnt") + name.mid(3))) widget->setToolTip(*hint);
    }
}

}  // namespace

void TranslateWindow(QWidget* window) {
    if (!window) return;
    translateWidget(window, true);
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    for (QWidget* child : children) translateWidget(child, false);
}

void TranslateMenu(QWidget* menu) {
    if (!menu) return;
    for (QAction* action : menu->actions()) {
        QMenu* subMenu = action->menu();
        QString name = action->objectName();
        if (name.isEmpty() && subMenu) name = subMenu->objectName();
        if (auto text = findText(name)) {
            action->setText(*text);
            if (subMenu) subMenu->setTitle(*text);
        }
        if (subMenu && subMenu != menu) TranslateMenu(subMenu);
    }
}

}  // namespace tavrel
