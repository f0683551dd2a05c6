/*
 * Makes line edits and labels named by their component names and files each in the caller's map
 * under that name, replacing any widget kept there before.
 */
#include "ui/named_controls.h"

#include <QLabel>
#include <QLineEdit>

namespace tavrel::ui {

QLineEdit* MakeNamedEdit(QWidget* parent, const char* name, int maxWidth, std::map<std::string, QLineEdit*>& edits,
                         std::function<void(const std::string& name, const std::string& text)> onEdit) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaximumWidth(maxWidth);
    edits[name] = e;
    // Copied so that the connection keeps the name after the caller's char pointer is gone.
    const std::string key = name;
    QObject::connect(e, &QLineEdit::textEdited, parent,
                     [key, onEdit = std::move(onEdit)](const QString& text) { onEdit(key, text.toStdString()); });
    return e;
}

QLabel* MakeNamedLabel(QWidget* parent, const char* name, const QString& text, std::map<std::string, QLabel*>& labels) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    labels[name] = l;
    return l;
}

}  // namespace tavrel::ui
