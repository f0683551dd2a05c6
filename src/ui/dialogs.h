// The start-up and project dialogs: the first-run dialog and the project details dialog.
#pragma once

#include "core/settings.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tavrel::ui {

// The first-run dialog: the application, the product lines, the language and the help.
class TfrmFirstRun : public QDialog {
    Q_OBJECT

public:
    // `languages` and `helps`: names without extension, upper-cased for languages.
    TfrmFirstRun(const QStringList& languages, const QStringList& helps, QWidget* parent = nullptr);
    FirstRunChoice choice() const;

    // The language names ("*.LNG" of the program folder, upper-cased, without extension) and
    // the help names (folders of "help/") the dialog offers.
    static QStringList languageNames();
    static QStringList helpNames();

private:
    void refreshRules();
    QRadioButton* radAircon_ = nullptr;
    QRadioButton* radRefrig_ = nullptr;
    QRadioButton* radCondUnits_ = nullptr;
    QRadioButton* radHeating_ = nullptr;
    QCheckBox* chkScroll_ = nullptr;
    QCheckBox* chkSemi_ = nullptr;
    QComboBox* boxLanguage_ = nullptr;
    QComboBox* boxHelp_ = nullptr;
    QPushButton* btnOK_ = nullptr;
};

// The project details dialog: the seven editable fields, cut to their kept lengths.
class TfrmProjectDetails : public QDialog {
    Q_OBJECT

public:
    explicit TfrmProjectDetails(QWidget* parent = nullptr);
    void setFields(const std::string (&fields)[7]);
    void fields(std::string (&fields)[7]) const;

private:
    QLineEdit* edits_[7];
};

}  // namespace tavrel::ui
