// The help window: the HTML help pages of the program folder, opened at a help context number
// or at their contents. Help lives in "help/<name>/" (the help name without ".chm"), with
// "index.html" as its contents and "ctx<number>.html" for each context.
#pragma once

#include <QDialog>

#include <string>

class QTextBrowser;

namespace tavrel::ui {

// The file of a help page: context 0 is the contents; a context without a page of its own
// opens the contents too. Nothing when the help folder does not exist.
std::string HelpPagePath(const std::string& helpName, int context);

class HelpWindow : public QDialog {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);
    // Shows a page; false when there is no help.
    bool showPage(const std::string& helpName, int context);

private:
    QTextBrowser* browser_;
};

}  // namespace tavrel::ui
