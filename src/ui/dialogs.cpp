#include "ui/dialogs.h"
#include "ui/window_fit.h"

#include "core/folders.h"
#include "core/translation.h"
#include "ui/translate_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavrel::ui {

namespace {

int startIndex(const QStringList& names) {
    const int english = names.indexOf("ENGLISH", 0);
    if (english >= 0) return english;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare("english", Qt::CaseInsensitive) == 0) return i;
    return 0;
}

}  // namespace

QStringList TfrmFirstRun::languageNames() {
    QStringList names;
    for (const QString& file : QDir(QString::fromStdString(programFolder())).entryList({"*.lng", "*.LNG"}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        QString name = file.left(file.lastIndexOf('.')).toUpper();
        if (!names.contains(name)) names << name;
    }
    return names;
}

QStringList TfrmFirstRun::helpNames() {
    auto help = resolveProgramFile("help");
    if (!help) return {};
    return QDir(QString::fromStdString(*help)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

TfrmFirstRun::TfrmFirstRun(const QStringList& languages, const QStringList& helps, QWidget* parent) : QDialog(parent) {
    setObjectName("frmFirstRun");
    setWindowTitle("Tavrel");
    auto* layout = new QVBoxLayout(this);
    auto* logo = new QLabel(this);
    logo->setObjectName("imgLogo");
    if (auto about = resolveProgramFile("about.bmp")) {
        logo->setPixmap(QPixmap(QString::fromStdString(*about)));
    } else {
        logo->setText("<h2>Vostrand Tavrel 7</h2>");
    }
    layout->addWidget(logo);

    auto* application = new QGroupBox(this);
    application->setObjectName("grpApplication");
    auto* av = new QVBoxLayout(application);
    auto radio = [&](const char* name, const char* caption) {
        auto* r = new QRadioButton(caption, application);
        r->setObjectName(name);
        av->addWidget(r);
        connect(r, &QRadioButton::toggled, this, [this] { refreshRules(); });
        return r;
    };
    // Each choice in five languages: the program's language is not chosen yet.
    radAircon_ = radio("radAircon", "Air conditioning / Klimatisierung / Climatisation / Climatizzazione / Climatización");
    radRefrig_ = radio("radRefrig", "Refrigeration / Kältetechnik / Réfrigération / Refrigerazione / Refrigeración");
    radCondUnits_ = radio("radCondUnits",
                          "Condensing units / Verflüssigungssätze / Groupes de condensation / Unità condensanti / Unidades condensadoras");
    radHeating_ = radio("radHeating", "Heating / Heizung / Chauffage / Riscaldamento / Calefacción");
    radAircon_->setChecked(true);
    layout->addWidget(application);

    auto* lines = new QHBoxLayout;
    chkScroll_ = new QCheckBox("Scroll", this);
    chkScroll_->setObjectName("chkScroll");
    chkSemi_ = new QCheckBox("Semi-hermetic / Halbhermetisch / Semi-hermétique / Semiermetico / Semihermético", this);
    chkSemi_->setObjectName("chkSemi");
    chkScroll_->setChecked(true);
    chkSemi_->setChecked(true);
    connect(chkScroll_, &QCheckBox::toggled, this, [this] { refreshRules(); });
    connect(chkSemi_, &QCheckBox::toggled, this, [this] { refreshRules(); });
    lines->addWidget(chkScroll_);
    lines->addWidget(chkSemi_);
    layout->addLayout(lines);

    auto* form = new QFormLayout;
    boxLanguage_ = new QComboBox(this);
    boxLanguage_->setObjectName("boxLanguage");
    boxLanguage_->addItems(languages);
    boxLanguage_->setCurrentIndex(startIndex(languages));
    boxHelp_ = new QComboBox(this);
    boxHelp_->setObjectName("boxHelp");
    boxHelp_->addItems(helps);
    boxHelp_->setCurrentIndex(startIndex(helps));
    // The help follows the language chosen, where there is help in that language.
    connect(boxLanguage_, &QComboBox::currentTextChanged, this, [this](const QString& language) {
        const int help = boxHelp_->findText(language, Qt::MatchFixedString);
        if (help >= 0) boxHelp_->setCurrentIndex(help);
    });
    form->addRow("Language / Sprache / Langue / Lingua / Idioma", boxLanguage_);
    form->addRow("Help / Hilfe / Aide / Guida / Ayuda", boxHelp_);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    btnOK_ = buttons->button(QDialogButtonBox::Ok);
    btnOK_->setObjectName("btnOK");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    refreshRules();
    FitWindow(this);
}

void TfrmFirstRun::refreshRules() {
    if (!chkSemi_ || !btnOK_) return;  // still being built
    const bool heating = radHeating_->isChecked();
    if (heating) {
        const QSignalBlocker blocker(chkSemi_);
        chkSemi_->setChecked(false);
    }
    chkSemi_->setEnabled(!heating);
    btnOK_->setEnabled(FirstRunCanAccept(choice()));
}

FirstRunChoice TfrmFirstRun::choice() const {
    using App = FirstRunChoice::Application;
    FirstRunChoice c;
    c.application = radHeating_->isChecked()      ? App::Heating
                    : radCondUnits_->isChecked()  ? App::CondensingUnits
                    : radRefrig_->isChecked()     ? App::Refrigeration
                                                  : App::AirConditioning;
    c.scroll = chkScroll_->isChecked();
    c.semiHermetic = chkSemi_->isChecked();
    c.language = boxLanguage_->currentText().toStdString();
    c.help = boxHelp_->currentText().toStdString();
    return c;
}

TfrmProjectDetails::TfrmProjectDetails(QWidget* parent) : QDialog(parent) {
    setObjectName("frmProjectDetails");
    setWindowTitle(QString::fromStdString(Translate("strProjDetails")));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const struct {
        const char* name;
        const char* caption;
        int length;
    } fields[7] = {{"edProject", "Project", 30},   {"edContact", "Contact", 30},   {"edCompany", "Company", 30},
                   {"edAddress1", "Address", 30},  {"edAddress2", "", 30},         {"edAddress3", "", 30},
                   {"edPostcode", "Postcode", 10}};
    for (int i = 0; i < 7; ++i) {
        edits_[i] = new QLineEdit(this);
        edits_[i]->setObjectName(fields[i].name);
        edits_[i]->setMaxLength(fields[i].length);
        auto* caption = new QLabel(fields[i].caption, this);
        caption->setObjectName(QString("lbl") + (fields[i].name + 2));
        form->addRow(caption, edits_[i]);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOK");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    TranslateWindow(this);
    setWindowTitle(QString::fromStdString(Translate("strProjDetails")));
    FitWindow(this);
}

void TfrmProjectDetails::setFields(const std::string (&fields)[7]) {
    for (int i = 0; i < 7; ++i) edits_[i]->setText(QString::fromStdString(fields[i]));
}

void TfrmProjectDetails::fields(std::string (&fields)[7]) const {
    for (int i = 0; i < 7; ++i) fields[i] = edits_[i]->text().toStdString();
}

}  // namespace tavrel::ui
