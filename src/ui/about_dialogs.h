// The two information dialogs of the Help menu: the about box (picture, product, program
// version, database number and catalogue date) and the disclaimer.
#pragma once

#include "core/version.h"

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QTextBrowser;

namespace tavrel::ui {

// What the about box shows of the catalogue.
struct AboutFacts {
    std::string version = ProgramVersion();
    int databaseNumber = 0;
    std::string catalogueName;
    std::string catalogueDate;  // YYYY-MM-DD, empty when unknown
};

class TfrmAbout : public QDialog {
    Q_OBJECT

public:
    explicit TfrmAbout(const AboutFacts& facts, QWidget* parent = nullptr);
    // How the message of a double click on the picture is shown (a message box unless replaced).
    std::function<void(const std::string&)> message;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* picture_ = nullptr;
};

// The disclaimer text: "Eula\eula" + language number + ".dat" of the program folder (English
// where the language has none), else the built-in notice.
std::string DisclaimerText();

class TfrmDisclaimer : public QDialog {
    Q_OBJECT

public:
    explicit TfrmDisclaimer(QWidget* parent = nullptr);
};

}  // namespace tavrel::ui
