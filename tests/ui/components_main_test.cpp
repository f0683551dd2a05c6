// The main window's side of the circuit components dialog: when it may open, what it is handed,
// and the valve page it opens for a component letter.
#include "ui_fixture.h"

#include "ui/controllers/components_window.h"

using namespace tavrel;
using namespace tavrel::ui;
using namespace tavrel::ui::testing;
using App = FirstRunChoice::Application;

namespace {

class ComponentsServicesRecorder : public FakeServices {
public:
    std::vector<ComponentsOpenInputs> opened;
    std::function<void(const ComponentsOpenInputs&)> whileOpen;
    void showComponents(const ComponentsOpenInputs& in) override {
        opened.push_back(in);
        if (whileOpen) whileOpen(in);
    }
};

class ComponentsMainTest : public ::testing::Test {
protected:
    ScratchFolders folders;
    TestCatalogue catalogue;
    ComponentsServicesRecorder services;
    std::unique_ptr<MainController> make() {
        AppSettings s = FirstRun(catalogue, App::Refrigeration);
        s.group = ParseFamilySet("B");
        return std::make_unique<MainController>(catalogue.store, *catalogue.pool, services, s);
    }
};

TEST_F(ComponentsMainTest, OpensForTheCurrentModelWithTheCatalogueValves) {
    auto c = make();
    ASSERT_NE(c->currentModel(), nullptr);
    ASSERT_TRUE(c->componentsAvailable());
    const MainViewState v = c->viewState();
    EXPECT_TRUE(v.control("btnComponents").enabled.value_or(false));
    EXPECT_TRUE(v.control("mnuComponents").enabled.value_or(false));
    c->openComponents();
    ASSERT_EQ(services.opened.size(), 1u);
    const ComponentsOpenInputs& in = services.opened.front();
    EXPECT_EQ(in.model, c->currentModel());
    EXPECT_EQ(in.productMode, 0);
    EXPECT_EQ(in.valves.size(), catalogue.store.valves.size());
    EXPECT_EQ(in.mainWindow, c.get());
    ASSERT_NE(in.noticeOff, nullptr);

    // Valve pages: not available.
    c->onFamilyPage(kPageVerd);
    EXPECT_FALSE(c->componentsAvailable());
    EXPECT_FALSE(c->viewState().control("mnuComponents").enabled.value_or(true));
}

// The letter of a component chooses the valve kind on the valve page, and its capacity becomes
// the required capacity.
TEST_F(ComponentsMainTest, OpenValveKindShowsTheValvesOfThatKind) {
    struct Case {
        char letter;
        int mode;
        const char* first;
    };
    const Case cases[] = {{'T', 3, "VEB-03A"}, {'S', 4, "SV-6"}, {'R', 6, "VRE-15"}};
    for (const Case& k : cases) {
        auto c = make();
        c->OpenValveKind(k.letter, 7.5);
        EXPECT_EQ(c->productMode(), k.mode) << k.letter;
        EXPECT_EQ(c->familyPage(), kPageVerd);
        EXPECT_DOUBLE_EQ(c->conditions().capacity, 7.5);
        ASSERT_FALSE(c->candidates().empty());
        EXPECT_EQ(c->candidates().front()->name(), k.first);
        for (TCModel* m : c->candidates()) EXPECT_EQ(static_cast<Tvalve*>(m)->kind(), k.letter);
    }
    // A letter no family of the range carries leaves the window as it was.
    auto c = make();
    c->OpenValveKind('Y', 7.5);
    EXPECT_EQ(c->productMode(), 0);
    EXPECT_NE(c->currentModel(), nullptr);
}

}  // namespace
