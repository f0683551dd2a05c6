// Line edits and labels of the study windows, made with their component names and kept by name,
// so that a window's refresh and the translation by component name find them.
#pragma once

#include <QString>

#include <functional>
#include <map>
#include <string>

class QLabel;
class QLineEdit;
class QWidget;

namespace tavrel::ui {

// A line edit named `name`, kept in `edits`; every edit the user makes goes to `onEdit` with the
// name and the new text.
QLineEdit* MakeNamedEdit(QWidget* parent, const char* name, int maxWidth, std::map<std::string, QLineEdit*>& edits,
                         std::function<void(const std::string& name, const std::string& text)> onEdit);
// A label named `name`, kept in `labels`.
QLabel* MakeNamedLabel(QWidget* parent, const char* name, const QString& text, std::map<std::string, QLabel*>& labels);

}  // namespace tavrel::ui
