/*
 * Builds the Report tab and its desktop services for file and printer dialogs, messages and a
 * progress dialog. Widgets are created with object names, and every later lookup goes by those
 * names. connectControls routes user actions through act to the ReportTabController, and apply
 * copies the controller's viewState back onto the widgets. The applying_ flag and signal blockers
 * stop apply's own changes from returning as user actions. refresh does nothing unless the Report
 * tab is the active one.
 */
#include "ui/report_tab.h"

#include "core/folders.h"
#include "core/translation.h"
#include "ui/controllers/main_controller.h"
#include "ui/controllers/report_tab_context.h"
#include "ui/report_sink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <type_traits>
#include <utility>

namespace tavrel::ui {

using reports::ReportOutput;

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// A label that reports a click.
class ClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Runs on every mouse press, before the base handler; when empty the press does nothing extra.
    std::function<void()> clicked;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (clicked) clicked();
        QLabel::mousePressEvent(event);
    }
};

// Creates a W owned by parent and named `name`. The caption goes to setText for buttons and labels
// and to setTitle for group boxes; other types, such as combo and list boxes, ignore it. The names
// must match those used in connectControls and in the controller's viewState.
template <class W>
W* make(QWidget* parent, const char* name, const char* caption = nullptr) {
    auto* w = new W(parent);
    w->setObjectName(name);
    if constexpr (std::is_base_of_v<QAbstractButton, W> || std::is_base_of_v<QLabel, W>) {
        if (caption) w->setText(caption);
    } else if constexpr (std::is_base_of_v<QGroupBox, W>) {
        if (caption) w->setTitle(caption);
    }
    return w;
}

}  // namespace

// ---- the desktop services ----

QtReportTabServices::~QtReportTabServices() { endProgress(); }

std::optional<std::string> QtReportTabServices::saveReportFile(const ReportFileRequest& request) {
    // "caption|pattern|caption|pattern": the captions carry their patterns for Qt.
    const QStringList parts = qs(request.filter).split('|');
    // Only the even parts, the captions, are shown; with "Workbook (*.xlsx)|*.xlsx|Text
    // (*.XLS)|*.XLS" the dialog lists two filters.
    QStringList filters;
    for (int i = 0; i < parts.size(); i += 2) filters << parts[i];
    QString start = qs(request.folder);
    // A proposed name containing '*' is a pattern, not a file name, so the dialog then opens at
    // the folder alone.
    if (!request.proposedName.empty() && request.proposedName.find('*') == std::string::npos)
        start = QDir(start).filePath(qs(request.proposedName));
    QString chosen;
    QString path = QFileDialog::getSaveFileName(parent_, QString(), start, filters.join(";;"), &chosen);
    if (path.isEmpty()) return std::nullopt;
    // indexOf gives -1 when the chosen text is not among the filters; that case falls back to
    // filter 0.
    const int index = std::max(0, static_cast<int>(filters.indexOf(chosen)));
    if (request.chosenFilter) *request.chosenFilter = index;
    // A name without an extension takes the chosen filter's ("*.xlsx"), else the default one.
    QString extension = qs(request.extension);
    // The extension is taken from the chosen filter only when the caller asked for the filter
    // index. Index 1 reads parts[3], so "*.XLS" gives "XLS"; "*.*" or a pattern without "*." keeps
    // request.extension.
    if (request.chosenFilter && 2 * index + 1 < parts.size()) {
        const QString pattern = parts[2 * index + 1];
        if (pattern.startsWith("*.") && pattern != "*.*") extension = pattern.mid(2);
    }
    // "report" becomes "report.xlsx", while "report.pdf" is left as typed.
    if (QFileInfo(path).suffix().isEmpty()) path += "." + extension;
    return path.toStdString();
}

// Returns the name of the printer picked in the print dialog, or nothing when the dialog is
// cancelled.
std::optional<std::string> QtReportTabServices::choosePrinter() {
    QPrinter printer;
    QPrintDialog dialog(&printer, parent_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return printer.printerName().toStdString();
}

void QtReportTabServices::showMessage(const std::string& text) {
    QMessageBox::information(parent_, qs(Translate("strTavrel")), qs(text));
}

void QtReportTabServices::showWarning(const std::string& text) {
    QMessageBox::warning(parent_, qs(Translate("strTavrel")), qs(text));
}

// The dialog is created on the first call and reused until endProgress. max(total, 1) keeps the
// range non-empty when total is 0, and done is clamped into it. processEvents lets the dialog
// paint and lets a Cancel click register; after a cancel every later call returns false, because
// the dialog is never reset.
bool QtReportTabServices::reportProgress(int done, int total) {
    if (progress_ == nullptr) {
        progress_ = new QProgressDialog(qs(Translate("strWritingReport")), qs(Translate("btnCancel")), 0, std::max(total, 1), parent_);
        progress_->setObjectName("dlgReportProgress");
        progress_->setWindowModality(Qt::WindowModal);
        progress_->setMinimumDuration(500);  // short reports finish before it shows
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
    }
    progress_->setMaximum(std::max(total, 1));
    progress_->setValue(std::clamp(done, 0, std::max(total, 1)));
    QCoreApplication::processEvents();
    return !progress_->wasCanceled();
}

// Deleting null does nothing, so calling this twice, or from the destructor after a report has
// ended, is harmless.
void QtReportTabServices::endProgress() {
    delete progress_;
    progress_ = nullptr;
}

// ---- the tab ----

ReportTab::ReportTab(MainController& main, QWidget* parent)
    : QWidget(parent),
      main_(main),
      services_(std::make_unique<QtReportTabServices>(this)),
      sink_(MakeReportSink(&main.store(), [&main] { return ReportDetails{main.settings().dealer, main.projectDetails()}; })),
      controller_(std::make_unique<ReportTabController>(*services_, *sink_, documentsFolder())) {
    // build must come first: connectControls finds every widget it wires by name with findChild.
    setObjectName("pnlReport");
    build();
    connectControls();
}

ReportTab::~ReportTab() = default;

void ReportTab::build() {
    // The page scrolls rather than widening the main window.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("scrollReport");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto* page = new QWidget(scroll);
    page->setObjectName("pnlReportPage");
    scroll->setWidget(page);
    auto* root = new QVBoxLayout(page);
    root->setContentsMargins(0, 0, 0, 0);

    // The three combo boxes all forward their index to chooseReportIndex; apply fills their items.
    auto* choice = new QHBoxLayout;
    choice->addWidget(make<QComboBox>(page, "boxReport"));
    choice->addWidget(make<QComboBox>(page, "boxReportUnit"));
    choice->addWidget(make<QLabel>(page, "lblReportVerd", "Valve report"));
    choice->addWidget(make<QComboBox>(page, "boxReportVerd"));
    choice->addStretch(1);
    root->addLayout(choice);

    // Left the output and OK; right the one group the report has.
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* output = make<QGroupBox>(page, "grpOutput", "Output");
    auto* ov = new QVBoxLayout(output);
    ov->addWidget(make<QRadioButton>(output, "radPRN", "Print"));
    ov->addWidget(make<QRadioButton>(output, "radPDF", "Output to PDF file"));
    ov->addWidget(make<QRadioButton>(output, "radXLS", "Output to Excel"));
    ov->addWidget(make<QCheckBox>(output, "cbxViewNow", "View File Now"));
    left->addWidget(output);
    auto* ok = make<QPushButton>(page, "btnOK", "OK");
    // Not auto-default, so pressing Enter elsewhere on the page does not start a report.
    ok->setAutoDefault(false);
    ok->setMinimumWidth(90);
    left->addWidget(ok, 0, Qt::AlignLeft);
    left->addStretch(1);
    columns->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* sheet = make<QGroupBox>(page, "grpDatasheet", "Datasheet");
    auto* sg = new QGridLayout(sheet);
    sg->addWidget(make<QRadioButton>(sheet, "radRepISO", "EN"), 0, 0);
    sg->addWidget(make<QLabel>(sheet, "lblISOa"), 0, 1);
    sg->addWidget(make<QLabel>(sheet, "lblISOb"), 1, 1);
    sg->addWidget(make<QRadioButton>(sheet, "radRepARI", "ARI"), 2, 0);
    sg->addWidget(make<QLabel>(sheet, "lblARIa"), 2, 1);
    sg->addWidget(make<QLabel>(sheet, "lblARIb"), 3, 1);
    auto* certified = make<QLabel>(sheet, "certified", "Certified data");
    QFont bold = certified->font();
    bold.setBold(true);
    certified->setFont(bold);
    sg->addWidget(certified, 4, 0, 1, 2);
    right->addWidget(sheet);

    auto* verd = make<QGroupBox>(page, "grpVerdSheet", "Datasheet");
    auto* vg = new QGridLayout(verd);
    vg->addWidget(make<QLabel>(verd, "lblNomRating", "NOMINAL RATING CONDITIONS"), 0, 0, 1, 2);
    // Caption and number labels start empty; their texts come from the controller through apply.
    const char* rows[][2] = {{"lblEvapDew", "lblNumEvapDew"},
                             {"lblCondBubble", "lblNumCondBubble"},
                             {"lblTotLiq", "lblNumTotLiq"},
                             {"lblSysPD", "lblNumSysPD"},
                             {"lblDiffPress", "lblNumDiffPress"}};
    int row = 1;
    for (const auto& r : rows) {
        vg->addWidget(make<QLabel>(verd, r[0]), row, 0);
        vg->addWidget(make<QLabel>(verd, r[1]), row, 1);
        ++row;
    }
    right->addWidget(verd);

    auto* options = make<QGroupBox>(page, "grpOptions", "Tables");
    auto* og = new QGridLayout(options);
    // Box i goes to row i % 4 and column i / 4, so i = 5 lands in row 1, column 1. Only rows 0 to
    // 3 are used, so the boxes never cover radCore in row 4.
    for (std::size_t i = 0; i < kValueBoxes.size(); ++i)
        og->addWidget(make<QCheckBox>(options, kValueBoxes[i]), static_cast<int>(i % 4), static_cast<int>(i / 4));
    og->addWidget(make<QRadioButton>(options, "radCore", "Core"), 4, 0);
    auto* core = make<ClickLabel>(options, "lblCore");
    core->setWordWrap(true);
    // Clicking the core text does the same as choosing the Core radio button.
    core->clicked = [this] { act([this] { controller_->chooseCore(true); }); };
    og->addWidget(core, 4, 1);
    og->addWidget(make<QRadioButton>(options, "radAll", "All"), 5, 0);
    og->addWidget(make<QCheckBox>(options, "chkProjDets", "Show project details"), 6, 0, 1, 2);
    right->addWidget(options);

    auto* custom = make<QGroupBox>(page, "grpCustomReport", "Custom Report");
    auto* cg = new QGridLayout(custom);
    auto* list = make<QListWidget>(custom, "boxReportList");
    list->setMinimumWidth(150);
    list->setMinimumHeight(120);
    cg->addWidget(list, 0, 0);
    auto* buttons = new QVBoxLayout;
    const char* captions[] = {"Cover sheet", "Data Sheet", "Tables", "Individual Model", "Selection List"};
    // Button i adds page i + 1, as wired in connectControls.
    for (std::size_t i = 0; i < kCustomPageButtons.size(); ++i) {
        auto* b = make<QPushButton>(custom, kCustomPageButtons[i], captions[i]);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addSpacing(6);
    buttons->addWidget(make<QPushButton>(custom, "btnDelete", "Delete"));
    buttons->addWidget(make<QPushButton>(custom, "btnClear", "Clear selection"));
    buttons->addStretch(1);
    cg->addLayout(buttons, 0, 1);
    auto* checks = new QGridLayout;
    // Same four-row layout as the Tables boxes; row 4 holds the two custom-report options.
    for (std::size_t i = 0; i < kCustomValueBoxes.size(); ++i)
        checks->addWidget(make<QCheckBox>(custom, kCustomValueBoxes[i]), static_cast<int>(i % 4), static_cast<int>(i / 4));
    checks->addWidget(make<QCheckBox>(custom, "chkViewNow", "View File Now"), 4, 0);
    checks->addWidget(make<QCheckBox>(custom, "chkCustomProjDets", "Show project details"), 4, 1);
    cg->addLayout(checks, 1, 0, 1, 2);
    right->addWidget(custom);
    right->addStretch(1);
    columns->addLayout(right);
    columns->addStretch(1);
    root->addLayout(columns, 1);
}

// Actions are ignored while apply is running. After each handler the whole view state is applied
// again, so every widget shows whatever the handler changed.
void ReportTab::act(const std::function<void()>& handler) {
    if (applying_) return;
    handler();
    apply();
}

void ReportTab::connectControls() {
    ReportTabController& c = *controller_;
    for (const char* name : {"boxReport", "boxReportUnit", "boxReportVerd"}) {
        // activated is emitted only for the user's choice, not for setCurrentIndex in apply.
        connect(findChild<QComboBox*>(name), &QComboBox::activated, this, [this, &c](int i) { act([&c, i] { c.chooseReportIndex(i); }); });
    }
    auto radio = [&](const char* name, std::function<void()> handler) {
        // toggled fires for both the button that goes off and the one that comes on; only the one
        // that comes on forwards, so each switch makes a single call.
        connect(findChild<QRadioButton*>(name), &QRadioButton::toggled, this, [this, handler](bool on) {
            if (on) act(handler);
        });
    };
    radio("radPRN", [&c] { c.chooseOutput(ReportOutput::Printer); });
    radio("radPDF", [&c] { c.chooseOutput(ReportOutput::Pdf); });
    radio("radXLS", [&c] { c.chooseOutput(ReportOutput::Spreadsheet); });
    radio("radRepISO", [&c] { c.chooseEnRating(true); });
    radio("radRepARI", [&c] { c.chooseEnRating(false); });
    radio("radCore", [&c] { c.chooseCore(true); });
    radio("radAll", [&c] { c.chooseCore(false); });
    std::vector<const char*> boxes{"cbxViewNow", "chkProjDets", "chkViewNow", "chkCustomProjDets"};
    boxes.insert(boxes.end(), kValueBoxes.begin(), kValueBoxes.end());
    boxes.insert(boxes.end(), kCustomValueBoxes.begin(), kCustomValueBoxes.end());
    // Each check box passes its own object name, so the controller keys its state by widget name.
    for (const char* name : boxes) {
        const std::string n = name;
        connect(findChild<QCheckBox*>(name), &QCheckBox::toggled, this, [this, &c, n](bool on) { act([&c, n, on] { c.setChecked(n, on); }); });
    }
    for (std::size_t i = 0; i < kCustomPageButtons.size(); ++i) {
        const int page = static_cast<int>(i) + 1;
        connect(findChild<QPushButton*>(kCustomPageButtons[i]), &QPushButton::clicked, this, [this, &c, page] {
            act([&c, page] { c.addPage(page); });
        });
    }
    connect(findChild<QPushButton*>("btnDelete"), &QPushButton::clicked, this, [this, &c] { act([&c] { c.deleteSelectedPage(); }); });
    connect(findChild<QPushButton*>("btnClear"), &QPushButton::clicked, this, [this, &c] { act([&c] { c.clearPages(); }); });
    connect(findChild<QListWidget*>("boxReportList"), &QListWidget::currentRowChanged, this,
            [this, &c](int row) { act([&c, row] { c.selectPage(row); }); });
    // OK bypasses act and calls refresh at the end instead; that applies the new state only while
    // the Report tab is active.
    connect(findChild<QPushButton*>("btnOK"), &QPushButton::clicked, this, [this, &c] {
        if (applying_) return;
        c.ok();
        // Reports rate the model away from the operating point (tables, data sheets): the main
        // window rates its models again before any view reads them.
        main_.studyWindowClosed(nullptr);
        if (afterReport) afterReport();
        refresh();
    });
}

void ReportTab::refresh() {
    if (main_.activeTab() != kReportTabIndex) return;
    // Gives the controller a fresh context from the main controller before the widgets are set
    // from it.
    controller_->setContext(ReportContextOf(main_, true));
    apply();
}

void ReportTab::apply() {
    applying_ = true;
    for (const auto& [name, control] : controller_->viewState()) {
        auto* widget = findChild<QWidget*>(qs(name));
        if (widget == nullptr) continue;
        // The blocker silences this widget only. Checking one radio button unchecks its partner,
        // whose signal still fires; applying_ makes act drop that signal.
        const QSignalBlocker blocker(widget);
        // Each field of the state is optional; one that is not set leaves that widget property
        // untouched.
        if (control.enabled) widget->setEnabled(*control.enabled);
        if (auto* box = qobject_cast<QComboBox*>(widget)) {
            if (control.items) {
                QStringList items;
                for (const auto& item : *control.items) items << qs(item);
                QStringList current;
                for (int i = 0; i < box->count(); ++i) current << box->itemText(i);
                // Combo items are rebuilt only when they differ, whereas the list is rebuilt every
                // time its items are given.
                if (items != current) {
                    box->clear();
                    box->addItems(items);
                }
            }
            if (control.index) box->setCurrentIndex(*control.index);
        } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
            if (control.items) {
                list->clear();
                for (const auto& item : *control.items) list->addItem(qs(item));
            }
            if (control.index) list->setCurrentRow(*control.index);
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (control.text) label->setText(qs(*control.text));
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (control.text) button->setText(qs(*control.text));
            // A radio button is unchecked by checking its partner.
            const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
            // For a radio button only a true value is applied; false is left to the partner's
            // true.
            if (control.checked && (!radio || *control.checked)) button->setChecked(*control.checked);
        }
        if (control.visible) widget->setVisible(*control.visible);
    }
    applying_ = false;
}

}  // namespace tavrel::ui
