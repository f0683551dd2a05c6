// A project named on the command line (`tavrel FILE.sel`): it opens through the main window's own
// "Open Project" entry, and a file that cannot be read gives that entry's error and opens nothing.
#include "ui_fixture.h"

#include "core/translation.h"
#include "ui/application.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <fstream>

using namespace tavrel;
using namespace tavrel::ui;
using namespace tavrel::ui::testing;

namespace {

class LaunchTest : public ::testing::Test {
protected:
    ScratchFolders folders;
    TestCatalogue catalogue;
    LaunchServices services{nullptr, [] { return std::string(); }};
    std::unique_ptr<MainController> controller;
    std::unique_ptr<TfrmActivity> window;

    void SetUp() override {
        controller = std::make_unique<MainController>(catalogue.store, *catalogue.pool, services,
                                                      FirstRun(catalogue, FirstRunChoice::Application::Refrigeration));
        window = std::make_unique<TfrmActivity>(*controller, catalogue.store, std::string());
        services.setParent(window.get());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        window.reset();
        FreeLanguage();
    }
    std::string writeProject(const std::string& name, const std::string& text) {
        const std::string path = folders.documents.path() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
};

// Dismisses every modal window that opens while it lives, keeping the text of message boxes.
struct ModalWatch {
    QString text;
    int dismissed = 0;
    QTimer timer;
    ModalWatch() {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            ++dismissed;
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                text = box->text();
                box->done(QMessageBox::Cancel);
            } else {
                modal->close();
            }
        });
        timer.start();
    }
};

TEST_F(LaunchTest, ANamedProjectOpensAsFromTheMenu) {
    const std::string path = writeProject("Cold store.sel",
                                          "[DEFAULTS]\r\nproject=Cold store 7\r\ncompany=Frost Ltd\r\n"
                                          "[settings]\r\nmode=0\r\nunits=2\r\nrefrigerant=R404A\r\n");
    services.openProject(*window, path);
    EXPECT_EQ(controller->projectPath(), path);
    EXPECT_EQ(controller->projectDetails().name, "Cold store 7");
    EXPECT_EQ(controller->projectDetails().company, "Frost Ltd");
    EXPECT_EQ(controller->unitSystem(), 2);
    ASSERT_NE(controller->refrigerant(), nullptr);
    EXPECT_EQ(controller->refrigerant()->name, "R404A");
    EXPECT_FALSE(controller->modified());
    EXPECT_TRUE(window->windowTitle().contains("Cold store")) << window->windowTitle().toStdString();
}

TEST_F(LaunchTest, AFileThatCannotBeReadGivesTheErrorAndOpensNothing) {
    const std::string missing = folders.documents.path() + "/No such project.sel";
    ModalWatch watch;
    services.openProject(*window, missing);
    EXPECT_TRUE(watch.text.contains("No such project.sel")) << watch.text.toStdString();
    EXPECT_TRUE(controller->projectPath().empty());
    EXPECT_EQ(controller->unitSystem(), 1);
}

TEST_F(LaunchTest, TheNameAnswersOnlyTheLaunchNotALaterOpen) {
    const std::string path = writeProject("First.sel", "[DEFAULTS]\r\nproject=First\r\n");
    services.openProject(*window, path);
    ASSERT_EQ(controller->projectPath(), path);
    // The open dialog of a later "Open Project" is the real one: dismissed, nothing changes.
    ModalWatch watch;
    controller->openProject();
    EXPECT_EQ(watch.dismissed, 1);
    EXPECT_EQ(controller->projectPath(), path);
}

}  // namespace

// The desktop entry names the class of the application's X11 windows (WM_CLASS takes the
// application's name), so task switchers group the windows under the entry and its icon.
TEST(DesktopEntry, StartupWmClassIsTheApplicationName) {
    std::ifstream in(std::string(TAVREL_TEST_DATA_DIR) + "/../../data/desktop/org.tavrel.Tavrel.desktop");
    ASSERT_TRUE(in);
    std::string line, wmClass;
    while (std::getline(in, line))
        if (line.rfind("StartupWMClass=", 0) == 0) wmClass = line.substr(15);
    EXPECT_EQ(wmClass, kApplicationName);
}
