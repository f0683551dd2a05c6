// Translation of windows and menus by component name, before and after loading a language file.
#include "ui/translate_window.h"
#include "ui/qt_language.h"

#include "core/translation.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace tavrel;

namespace {

// A label of its own class: not "exactly a label", so it keeps its caption.
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;
};

// A main window of its own class, as every window of the program is: it takes its title.
class OwnMainWindow : public QMainWindow {
    Q_OBJECT
};

// Creates a W owned by parent and gives it an object name, which is the key that translation looks
// up. Labels and buttons get their caption through setText and group boxes through setTitle; other
// kinds get none. The widget is added to the parent's layout, so that layout must exist first.
template <class W>
W* add(QWidget* parent, const char* name, const char* caption = "") {
    auto* widget = new W(parent);
    widget->setObjectName(name);
    if constexpr (std::is_base_of_v<QLabel, W> || std::is_base_of_v<QAbstractButton, W>) widget->setText(caption);
    if constexpr (std::is_same_v<W, QGroupBox>) widget->setTitle(caption);
    parent->layout()->addWidget(widget);
    return widget;
}

// A dialog with one component of each kind, all with designed English captions and hints.
struct TestDialog {
    // The dialog owns every widget through Qt parenting; the pointers below are only handles into
    // it.
    QDialog dialog;
    QLabel* lblEvap;
    LinkLabel* lblLink;
    QPushButton* btnOK;
    QGroupBox* grpOptions;
    QRadioButton* radEuro;
    QCheckBox* chkSEPR;
    QToolButton* btnPicture;
    QToolButton* btnPlain;
    QLineEdit* edEvap;
    QLabel* lblUnnamed;

    TestDialog() {
        dialog.setObjectName("frmTest");
        dialog.setWindowTitle("Designed title");
        new QVBoxLayout(&dialog);
        lblEvap = add<QLabel>(&dialog, "lblEvap", "Evap (designed)");
        lblLink = add<LinkLabel>(&dialog, "lblLink", "Link (designed)");
        btnOK = add<QPushButton>(&dialog, "btnOK", "OK (designed)");
        grpOptions = add<QGroupBox>(&dialog, "grpOptions", "Options (designed)");
        radEuro = add<QRadioButton>(&dialog, "radEuro", "Euro (designed)");
        chkSEPR = add<QCheckBox>(&dialog, "chkSEPR", "SEPR (designed)");
        btnPicture = add<QToolButton>(&dialog, "btnPicture", "Picture (designed)");
        // The icon is the only thing that sets btnPicture apart from btnPlain, and only btnPicture
        // takes its caption from the file.
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        btnPicture->setIcon(QIcon(pixmap));
        btnPlain = add<QToolButton>(&dialog, "btnPlain", "Plain (designed)");
        edEvap = add<QLineEdit>(&dialog, "edEvap");
        edEvap->setText("-10");
        // The hint key is "hnt" in place of the first three characters, so this label's key is
        // "hntNoTextForThis", just as lblEvap's is "hntEvap".
        lblUnnamed = add<QLabel>(&dialog, "lblNoTextForThis", "Unnamed (designed)");
        lblUnnamed->setToolTip("designed hint");
    }
};

class TranslateWindowTest : public ::testing::Test {
protected:
    // Freeing the language before each test starts every test from the built-in English. TearDown
    // frees it again and reloads the global texts, so no test leaves its language behind.
    void SetUp() override { FreeLanguage(); }
    void TearDown() override {
        FreeLanguage();
        LoadGlobalTexts();
    }
    // Writes the bytes to test.lng in the fixture's temporary folder, which lasts as long as the
    // fixture. An ASSERT inside this void helper stops only the helper, not the test.
    void load(const QByteArray& bytes) {
        ASSERT_TRUE(folder_.isValid());
        QString path = folder_.filePath("test.lng");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        ASSERT_TRUE(LoadLanguage(path.toStdString()));
    }
    QTemporaryDir folder_;
};

// The entries are CRLF lines in sections listed under [Sections]. Keys are object names for
// captions or hnt keys for hints. The string is split after \xFC and \xD6 because a hex escape
// would otherwise swallow the following b or f.
const QByteArray kGerman =
    "[Language]\r\nlangNumber=49\r\n[Sections]\r\nMain=\r\n[Main]\r\n"
    "frmTest=Testfenster\r\nlblEvap=Verdampfung\r\nlblLink=Verkn\xFCpfung\r\nbtnOK=Gut\r\n"
    "grpOptions=Optionen\r\nradEuro=Euro (DE)\r\nchkSEPR=Nur ErP\r\nbtnPicture=Bild\r\nbtnPlain=Einfach\r\n"
    "edEvap=never a caption\r\nhntEvap=Verdampfungstemperatur\r\nhntOK=Eingaben \xFC" "bernehmen\r\n"
    "hntvap=Hinweis des Eingabefelds\r\nhntPicture=Bildknopf\r\n";

}  // namespace

TEST_F(TranslateWindowTest, CaptionsAndHintsChangeAfterLoadingALanguageFile) {
    TestDialog t;
    t.dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.dialog));

    load(kGerman);
    TranslateWindow(&t.dialog);
    EXPECT_EQ(t.dialog.windowTitle(), "Testfenster");
    EXPECT_EQ(t.lblEvap->text(), "Verdampfung");
    EXPECT_EQ(t.lblEvap->toolTip(), "Verdampfungstemperatur");
    EXPECT_EQ(t.btnOK->text(), "Gut");
    // The expectation in UTF-8 shows that the byte 0xFC in the file is read as ü.
    EXPECT_EQ(t.btnOK->toolTip(), QString::fromUtf8("Eingaben übernehmen"));
    EXPECT_EQ(t.grpOptions->title(), "Optionen");
    EXPECT_EQ(t.radEuro->text(), "Euro (DE)");
    EXPECT_EQ(t.chkSEPR->text(), "Nur ErP");
    EXPECT_EQ(t.btnPicture->text(), "Bild");
    EXPECT_EQ(t.btnPicture->toolTip(), "Bildknopf");
    // Not exactly one of the captioned kinds: the designed caption stays.
    EXPECT_EQ(t.lblLink->text(), "Link (designed)");
    EXPECT_EQ(t.btnPlain->text(), "Plain (designed)");
    // edEvap has an entry in the file, but a line edit keeps its own text.
    EXPECT_EQ(t.edEvap->text(), "-10");
    // The hint key of edEvap is "hnt" + "vap": the first three characters are replaced.
    EXPECT_EQ(t.edEvap->toolTip(), "Hinweis des Eingabefelds");
    // No text for the name and no hint key: as designed.
    EXPECT_EQ(t.lblUnnamed->text(), "Unnamed (designed)");
    EXPECT_EQ(t.lblUnnamed->toolTip(), "designed hint");
}

TEST_F(TranslateWindowTest, WithoutALanguageFileTheBuiltInEnglishApplies) {
    TestDialog t;
    // No file is loaded here, because SetUp freed the language; only the built-in texts can apply.
    TranslateWindow(&t.dialog);
    EXPECT_EQ(t.btnOK->text(), "OK");                       // built-in English of btnOK
    EXPECT_EQ(t.chkSEPR->text(), "ErP models only");
    EXPECT_EQ(t.radEuro->text(), "Euro");
    EXPECT_EQ(t.lblEvap->text(), "Evaporating");
    EXPECT_EQ(t.dialog.windowTitle(), "Designed title");    // no text for frmTest
    EXPECT_EQ(t.btnPicture->text(), "Picture (designed)");
    EXPECT_TRUE(t.btnOK->toolTip().isEmpty());
}

TEST_F(TranslateWindowTest, AWindowOfItsOwnClassTakesItsTitle) {
    QMainWindow plain;
    plain.setObjectName("frmPlain");
    plain.setWindowTitle("designed");
    OwnMainWindow own;
    own.setObjectName("frmPlain");
    own.setWindowTitle("designed");
    // A file with nothing but [Sections] and one section is enough for LoadLanguage. A plain
    // QMainWindow and a subclass of it both take the title.
    load("[Sections]\r\nA=\r\n[A]\r\nfrmPlain=Plain window\r\nfrmTest=Dialog window\r\n");
    TranslateWindow(&plain);
    TranslateWindow(&own);
    EXPECT_EQ(plain.windowTitle(), "Plain window");
    EXPECT_EQ(own.windowTitle(), "Plain window");

    TestDialog t;
    QLabel child(&t.dialog);  // a child widget that is no window never takes a title
    child.setObjectName("frmPlain");
    TranslateWindow(&t.dialog);
    EXPECT_EQ(t.dialog.windowTitle(), "Dialog window");
    EXPECT_EQ(child.text(), "Plain window");  // it is a label, so it takes the caption
}

TEST_F(TranslateWindowTest, MenusAreTranslatedRecursively) {
    QMenuBar bar;
    QMenu* file = bar.addMenu("&File");
    file->setObjectName("mnuFile");
    QAction* open = file->addAction("&Open");
    open->setObjectName("mnuFileLoad");
    QAction* unnamed = file->addAction("Designed entry");
    QMenu* units = file->addMenu("&Units");
    // The units menu is named through its menuAction, while the deeper menu is named on the menu
    // itself; both titles are translated.
    units->menuAction()->setObjectName("mnuConfigUnits");
    QAction* si = units->addAction("SI");
    si->setObjectName("mnuConfigUnitsSI");
    QMenu* deeper = units->addMenu("Deeper");
    deeper->setObjectName("mnuDeeper");
    QAction* deepest = deeper->addAction("Deepest");
    deepest->setObjectName("mnuDeepest");

    load("[Sections]\r\nMenu=\r\n[Menu]\r\nmnuFile=&Datei\r\nmnuFileLoad=&\xD6" "ffnen\r\nmnuConfigUnits=&Einheiten\r\n"
         "mnuDeeper=Tiefer\r\nmnuDeepest=Am tiefsten\r\n");
    // One call reaches submenus three levels down, and an action without an object name keeps its
    // text.
    TranslateMenu(&bar);
    EXPECT_EQ(file->title(), "&Datei");
    EXPECT_EQ(open->text(), QString::fromUtf8("&Öffnen"));
    EXPECT_EQ(unnamed->text(), "Designed entry");
    EXPECT_EQ(units->title(), "&Einheiten");
    EXPECT_EQ(si->text(), "&SI");  // not in the file: the built-in English
    EXPECT_EQ(deeper->title(), "Tiefer");
    EXPECT_EQ(deepest->text(), "Am tiefsten");
}

TEST_F(TranslateWindowTest, SwitchingLanguagesTranslatesAgain) {
    TestDialog t;
    load(kGerman);
    TranslateWindow(&t.dialog);
    EXPECT_EQ(t.btnOK->text(), "Gut");
    FreeLanguage();
    TranslateWindow(&t.dialog);
    EXPECT_EQ(t.btnOK->text(), "OK");
    EXPECT_EQ(t.lblEvap->text(), "Evaporating");
}

// Qt's own buttons and dialogs speak the language of the language file.
TEST_F(TranslateWindowTest, QtsOwnTextsFollowTheLanguage) {
    struct Case {
        const char* number;
        const char* yes;
        const char* cancel;
    };
    // The number is the language number of a language file. Cancel is compared with '&' removed,
    // so only the words are checked, wherever the shortcut mark sits.
    for (const Case& c : {Case{"49", "&Ja", "&Abbrechen"}, Case{"33", "&Oui", "&Annuler"}, Case{"39", "&Sì", "&Annulla"},
                          Case{"34", "&Sí", "&Cancelar"}}) {
        SCOPED_TRACE(c.number);
        ASSERT_TRUE(ui::InstallQtTranslations(c.number));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString::fromUtf8(c.yes));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").remove('&'), QString::fromUtf8(c.cancel).remove('&'));
    }
    // A number with no Qt catalogue returns false and drops the catalogue installed before it, so
    // Qt's texts return to English.
    EXPECT_FALSE(ui::InstallQtTranslations("01"));  // English: Qt's own texts as they are
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Yes");
}

#include "translate_window_test.moc"
