/*
 * Builds the about and disclaimer dialogs of the Help menu with Qt widgets. Widgets get object
 * names so TranslateWindow can replace their texts, and FitWindow sizes each dialog after
 * translation. The about box shows the lines of an AboutFacts beside a picture loaded from the
 * program folder or drawn in code. It answers a double click on that picture through its message
 * hook. The disclaimer reads a language file and falls back to two translated paragraphs.
 */
#include "ui/about_dialogs.h"
#include "ui/window_fit.h"

#include "core/folders.h"
#include "core/ini_file.h"
#include "core/translation.h"
#include "core/units.h"
#include "ui/translate_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <fstream>
#include <iterator>

namespace tavrel::ui {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// An empty translation means the key has no text, so the built-in English is used instead.
std::string textOr(const char* key, const char* fallback) {
    std::string t = Translate(key);
    return t.empty() ? fallback : t;
}

// The program's picture: "about.bmp" of the program folder, else a drawn badge.
QPixmap aboutPicture() {
    // A missing file or one that does not load as an image gives a null pixmap, so the badge is
    // drawn instead. A loaded image is scaled to fit 160×160 with its aspect kept: 320×200 becomes
    // 160×100.
    if (auto path = resolveProgramFile("about.bmp")) {
        QPixmap p(qs(*path));
        if (!p.isNull()) return p.scaled(160, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QPixmap p(160, 160);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 160, 160);
    g.setColorAt(0, QColor(24, 92, 160));
    g.setColorAt(1, QColor(12, 48, 96));
    painter.setBrush(g);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(4, 4, 152, 152), 18, 18);
    painter.setPen(QPen(QColor(190, 225, 255), 5));
    // A snowflake of three strokes.
    for (int i = 0; i < 3; ++i) {
        // Three strokes through (80, 70) at 0°, 60° and 120° give six arms. save and restore undo
        // each translate and rotate, so the turns do not add up.
        painter.save();
        painter.translate(80, 70);
        painter.rotate(60.0 * i);
        painter.drawLine(QPointF(0, -40), QPointF(0, 40));
        painter.restore();
    }
    QFont f = painter.font();
    f.setBold(true);
    f.setPointSize(16);
    painter.setFont(f);
    painter.setPen(Qt::white);
    // The name goes in the band from y 118 to 152, below the flake, whose lowest arm ends near y
    // 110.
    painter.drawText(QRectF(0, 118, 160, 34), Qt::AlignCenter, "Tavrel");
    return p;
}

}  // namespace

TfrmAbout::TfrmAbout(const AboutFacts& facts, QWidget* parent) : QDialog(parent) {
    setObjectName("frmAbout");
    // The title is the menu text with its '&' accelerator mark removed. It is set again after
    // TranslateWindow, so the final title is this text whatever that call writes.
    setWindowTitle(qs(StripChar('&', textOr("mnuHelpAbout", "About"))));
    auto* h = new QHBoxLayout(this);
    picture_ = new QLabel(this);
    picture_->setObjectName("imgAbout");
    picture_->setPixmap(aboutPicture());
    // A QLabel emits no click signals, so the filter lets eventFilter see double clicks on the
    // picture.
    picture_->installEventFilter(this);
    h->addWidget(picture_, 0, Qt::AlignTop);
    auto* v = new QVBoxLayout;
    auto* product = new QLabel(this);
    product->setObjectName("lblProduct");
    QFont big = product->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.6);
    product->setFont(big);
    product->setText("Vostrand Tavrel Software 7");
    v->addWidget(product);
    auto line = [&](const char* name, const std::string& text) {
        auto* l = new QLabel(qs(text), this);
        l->setObjectName(name);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        v->addWidget(l);
    };
    line("lblProgramVersion", textOr("strVersion", "Version") + " " + facts.version);
    // The catalogue name is added in parentheses only when it is not empty, for example "Database
    // 7  (Main)".
    line("lblDatabase", textOr("strDBOpen", "Database") + " " + std::to_string(facts.databaseNumber) +
                            (facts.catalogueName.empty() ? std::string() : "  (" + facts.catalogueName + ")"));
    // An unknown (empty) date shows as "-".
    line("lblCatalogueDate", textOr("strCatDate", "Catalogue date") + ": " + (facts.catalogueDate.empty() ? "-" : facts.catalogueDate));
    line("lblAboutNote", textOr("strDataChange", "Data subject to change"));
    v->addStretch(1);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("btnOK");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    v->addLayout(row);
    h->addLayout(v, 1);
    TranslateWindow(this);
    setWindowTitle(qs(StripChar('&', textOr("mnuHelpAbout", "About"))));
    FitWindow(this);
}

// Consumes only double clicks on the picture, and returning true stops their further handling. All
// other events go on to QDialog. When the message hook is set it replaces the message box.
bool TfrmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picture_ && event->type() == QEvent::MouseButtonDblClick) {
        const std::string text = "Mvzigby tspbcoe BH";
        if (message)
            message(text);
        else
            QMessageBox::information(this, windowTitle(), qs(text));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

std::string DisclaimerText() {
    // The file is read in binary so its bytes reach toUtf8FromFileText unaltered. A missing,
    // unreadable or empty file falls back to the two translated paragraphs joined by a blank line.
    if (auto path = FindLanguageDataFile("Eula\\eula")) {
        std::ifstream in(*path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!bytes.empty()) return toUtf8FromFileText(bytes);
    }
    return textOr("strDisclaimer1",
                  "The selection information of this program is provided as an aid to the selection of products. "
                  "The maker accepts no liability for the application of the products selected, which remains the "
                  "responsibility of the user.") +
           "\n\n" +
           textOr("strDisclaimer2",
                  "Running-cost and energy figures are estimates for comparing products and options only; actual "
                  "consumption and cost depend on the installation, its control and its use.");
}

TfrmDisclaimer::TfrmDisclaimer(QWidget* parent) : QDialog(parent) {
    setObjectName("frmDisclaimer");
    auto* v = new QVBoxLayout(this);
    auto* text = new QTextBrowser(this);
    text->setObjectName("memDisclaimer");
    text->setPlainText(qs(DisclaimerText()));
    v->addWidget(text, 1);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("btnOK");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    v->addLayout(row);
    TranslateWindow(this);
    setWindowTitle(qs(textOr("mnuDisclaimer", "Disclaimer")));
    // The title is set after TranslateWindow, and 520×320 is passed as the size to fit.
    FitWindow(this, QSize(520, 320));
}

}  // namespace tavrel::ui
