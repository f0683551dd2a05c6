#include "ui/help_window.h"
#include "ui/window_fit.h"

#include "core/folders.h"
#include "core/translation.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace tavrel::ui {

namespace {

std::string stem(const std::string& helpName) {
    std::string name = helpName;
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

}  // namespace

std::string HelpPagePath(const std::string& helpName, int context) {
    std::optional<std::string> folder;
    for (const std::string& name : {stem(helpName), std::string("english")}) {
        if (name.empty()) continue;
        if ((folder = resolveProgramFile("help/" + name + "/index.html"))) break;
    }
    if (!folder) return {};
    const std::string dir = folder->substr(0, folder->size() - std::string("index.html").size());
    if (context > 0) {
        const std::string page = "ctx" + std::to_string(context) + ".html";
        if (auto found = resolveFileIn(dir, page)) return *found;
        // A page the chosen language lacks is shown in English rather than not at all.
        if (auto english = resolveProgramFile("help/english/" + page)) return *english;
    }
    return *folder;
}

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("frmHelp");
    setWindowTitle(QString::fromStdString(Translate("strHelpTitle")));
    FitWindow(this, QSize(720, 560));
    auto* layout = new QVBoxLayout(this);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("helpBrowser");
    browser_->setOpenExternalLinks(true);
    layout->addWidget(browser_);
    auto* close = new QPushButton(QString::fromStdString(Translate("btnClose")), this);
    close->setObjectName("btnClose");
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    layout->addWidget(close, 0, Qt::AlignRight);
}

bool HelpWindow::showPage(const std::string& helpName, int context) {
    const std::string path = HelpPagePath(helpName, context);
    if (path.empty()) return false;
    browser_->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    show();
    raise();
    activateWindow();
    return true;
}

}  // namespace tavrel::ui
