// The heat-pump editors: the admin list of one source kind (add, copy, edit, delete), the editor
// of one heat pump (fields, source, families, OK rules, the chart handles and their dragging,
// opening and confirming leaving the record as it was), the compressor chooser's filters, and
// the main window's heat-pump file entries and the question before leaving a changed file.
#include "ui_fixture.h"

#include "database/data_files.h"
#include "ui/controllers/heat_pump_editors.h"
#include "ui/heat_pump_windows.h"
#include "userproducts/heat_pump_list.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <cstring>
#include <filesystem>
#include <limits>

using namespace tavrel;
using namespace tavrel::ui;
using namespace tavrel::ui::testing;

namespace {

// The editor's dialogs, answering from scripts.
struct FakeEditorServices : HeatPumpEditorServices {
    std::function<bool(db::HeatPumpEntry&)> onEdit;  // the editor: changes the heat pump, true for OK
    std::optional<const db::CompressorEntry*> compressorChoice;
    bool confirmAnswer = true;
    std::vector<std::string> confirmations, messages;
    int edits = 0;

    bool editHeatPump(db::TdataStore&, db::HeatPumpEntry& h) override {
        ++edits;
        return onEdit ? onEdit(h) : false;
    }
    std::optional<const db::CompressorEntry*> chooseCompressor(const db::TdataStore&, const db::CompressorEntry*) override {
        return compressorChoice;
    }
    bool confirm(const std::string& text) override {
        confirmations.push_back(text);
        return confirmAnswer;
    }
    void showMessage(const std::string& text) override { messages.push_back(text); }
};

const db::HeatPumpEntry* heatPumpNamed(const db::TdataStore& store, const std::string& name) {
    for (const auto& h : store.heatPumps)
        if (h->name == name) return h.get();
    return nullptr;
}

class HeatPumpEditorTest : public ::testing::Test {
protected:
    ScratchFolders folders;
    TestCatalogue catalogue;
    FakeEditorServices editor;

    void SetUp() override {
        ASSERT_EQ(catalogue.store.heatPumps.size(), 2u);
        ASSERT_NE(heatPumpNamed(catalogue.store, "Brine/water 8 kW"), nullptr);
        ASSERT_NE(heatPumpNamed(catalogue.store, "Air/water 10 kW"), nullptr);
    }
    db::HeatPumpEntry& ground() { return const_cast<db::HeatPumpEntry&>(*heatPumpNamed(catalogue.store, "Brine/water 8 kW")); }
    db::HeatPumpEntry& air() { return const_cast<db::HeatPumpEntry&>(*heatPumpNamed(catalogue.store, "Air/water 10 kW")); }
};

}  // namespace

// ---- TfrmHPAdmin ------------------------------------------------------------------------------

TEST_F(HeatPumpEditorTest, AdminListsOneSourceKindWithTheHeatPumpItWasOpenedWith) {
    HPAdminController admin(catalogue.store, editor);
    admin.OpenWithHeatPump(&air());
    EXPECT_FALSE(admin.ground());
    ASSERT_EQ(admin.rows().size(), 1u);
    EXPECT_EQ(admin.chosen(), &air());
    admin.SetGround(true);
    ASSERT_EQ(admin.rows().size(), 1u);
    EXPECT_EQ(admin.chosen(), &ground());
    admin.OpenWithCompressor(nullptr);
    EXPECT_TRUE(admin.ground());
    EXPECT_FALSE(admin.changed());
}

TEST_F(HeatPumpEditorTest, AdminAddsCopiesEditsAndDeletes) {
    HPAdminController admin(catalogue.store, editor);
    admin.OpenWithHeatPump(&ground());

    // Cancelled in the editor: nothing is added.
    editor.onEdit = [](db::HeatPumpEntry&) { return false; };
    admin.AddNew();
    EXPECT_EQ(catalogue.store.heatPumps.size(), 2u);
    EXPECT_FALSE(admin.changed());

    // Confirmed: appended under a new id and chosen.
    std::string seenName;
    editor.onEdit = [&](db::HeatPumpEntry& h) {
        seenName = h.name;
        h.name = "Brine 12 kW";
        return true;
    };
    admin.AddNew();
    EXPECT_EQ(seenName, "New Heat Pump");
    ASSERT_EQ(catalogue.store.heatPumps.size(), 3u);
    const db::HeatPumpEntry& added = *catalogue.store.heatPumps.back();
    EXPECT_EQ(added.name, "Brine 12 kW");
    EXPECT_EQ(added.record.sourceKind, 'W');
    EXPECT_GT(added.catalogueId, std::max(ground().catalogueId, air().catalogueId));
    EXPECT_EQ(admin.chosen(), &added);
    EXPECT_TRUE(admin.changed());

    // A copy of the chosen one.
    admin.Choose(0);
    editor.onEdit = [&](db::HeatPumpEntry& h) {
        seenName = h.name;
        return true;
    };
    admin.CreateCopy();
    EXPECT_EQ(seenName, "Brine/water 8 kW (Copy)");
    EXPECT_EQ(catalogue.store.heatPumps.back()->record.e1, ground().record.e1);
    EXPECT_EQ(admin.rows().size(), 3u);

    // Delete asks; Cancel keeps the heat pump.
    admin.Choose(0);
    editor.confirmAnswer = false;
    admin.Delete();
    EXPECT_EQ(catalogue.store.heatPumps.size(), 4u);
    ASSERT_EQ(editor.confirmations.size(), 1u);
    EXPECT_EQ(editor.confirmations[0], "Delete Brine/water 8 kW?");
    editor.confirmAnswer = true;
    admin.Delete();
    EXPECT_EQ(catalogue.store.heatPumps.size(), 3u);
    EXPECT_EQ(heatPumpNamed(catalogue.store, "Brine/water 8 kW"), nullptr);
    EXPECT_EQ(admin.rows().size(), 2u);
    EXPECT_TRUE(admin.RowChosen());

    // The air list has one; deleting it leaves an empty list with the grid hidden.
    admin.SetGround(false);
    admin.Delete();
    EXPECT_TRUE(admin.rows().empty());
    EXPECT_FALSE(admin.GridVisible());
    EXPECT_FALSE(admin.RowChosen());
}

// ---- TfrmHeatFile -----------------------------------------------------------------------------

TEST_F(HeatPumpEditorTest, EditorShowsTheLinesValuesAndSourceCaptions) {
    struct Case {
        bool ground;
        const char *a, *b, *c, *d, *power;
        std::vector<int> families;
    };
    const Case cases[] = {
        {true, "8.0", "7.0", "5.00", "3.00", "Pump Power kW", {70, 71}},
        {false, "10.0", "6.0", "5.00", "3.00", "Fan Power kW", {72, 73}},
    };
    for (const Case& k : cases) {
        HeatFileController c(catalogue.store, k.ground ? ground() : air(), editor);
        SCOPED_TRACE(c.Field("edName"));
        EXPECT_EQ(c.ground(), k.ground);
        EXPECT_EQ(c.Field("edA"), k.a);
        EXPECT_EQ(c.Field("edB"), k.b);
        EXPECT_EQ(c.Field("edC"), k.c);
        EXPECT_EQ(c.Field("edD"), k.d);
        EXPECT_EQ(c.PowerCaption(), k.power);
        EXPECT_EQ(c.DefrostEnabled(), !k.ground);
        std::vector<int> numbers;
        for (const auto* f : c.families()) numbers.push_back(f->number);
        EXPECT_EQ(numbers, k.families);
        EXPECT_GE(c.familyIndex(), 0);
        EXPECT_EQ(c.CompressorText(), "QA048C-405");
        EXPECT_TRUE(c.CanAccept());
    }
}

TEST_F(HeatPumpEditorTest, OpeningAndConfirmingLeavesTheFileByteForByte) {
    // A ground heat pump whose TDs at 0 and −5 °C lie above its band, and odd values besides.
    ground().record.e2 = 12.345678;
    ground().record.e1 = 0.0123;
    ground().record.auxPower = 0.123456f;
    const codec::Bytes before = catalogue.store.HeatPumpFileBytes();
    for (db::HeatPumpEntry* h : {&ground(), &air()}) {
        HeatFileController c(catalogue.store, *h, editor);
        c.SetGround(!c.ground());  // to the other source and back
        c.SetGround(!c.ground());
        EXPECT_TRUE(c.Accept());
    }
    EXPECT_EQ(catalogue.store.HeatPumpFileBytes(), before);
    EXPECT_TRUE(editor.messages.empty());
}

TEST_F(HeatPumpEditorTest, OkNeedsANameACompressorAndAFamilyAndNumbers) {
    // A family of range code 10 is offered for neither source.
    auto middle = std::make_unique<db::TFamily>();
    middle->number = 74;
    middle->kind = 'P';
    middle->rangeCode = 10;
    catalogue.store.families.push_back(std::move(middle));
    db::HeatPumpEntry& h = ground();
    userproducts::SetHeatPumpFamily(catalogue.store, h, 74);
    const codec::Bytes before = catalogue.store.HeatPumpFileBytes();
    {
        HeatFileController c(catalogue.store, h, editor);
        for (const auto* f : c.families()) EXPECT_NE(f->number, 74);
        c.SetGround(false);
        for (const auto* f : c.families()) EXPECT_NE(f->number, 74);
    }
    HeatFileController c(catalogue.store, h, editor);
    c.SetField("edName", "");
    EXPECT_FALSE(c.CanAccept());
    EXPECT_FALSE(c.Accept());
    c.SetField("edName", "Renamed");
    EXPECT_TRUE(c.CanAccept());
    c.SetField("edFan", "0,3 kW");
    EXPECT_FALSE(c.Accept());
    ASSERT_EQ(editor.messages.size(), 1u);
    EXPECT_EQ(editor.messages[0], "Error - enter numbers for fanpower and TDs");
    EXPECT_EQ(catalogue.store.HeatPumpFileBytes(), before);

    // A new heat pump without a compressor cannot be confirmed until one is chosen.
    auto fresh = userproducts::NewHeatPump(true, nullptr);
    HeatFileController n(catalogue.store, *fresh, editor);
    EXPECT_EQ(n.CompressorText(), "No compressor chosen");
    EXPECT_EQ(n.RefrigerantText(), "");
    EXPECT_FALSE(n.CanAccept());
    editor.compressorChoice = h.compressor;
    n.ChooseCompressor();
    EXPECT_TRUE(n.CanAccept());
    EXPECT_TRUE(n.Accept());
    EXPECT_EQ(fresh->compressor, h.compressor);
    EXPECT_EQ(fresh->refrigerant, h.compressor->refrigerant);
    EXPECT_EQ(fresh->familyNumber, 70);
}

TEST_F(HeatPumpEditorTest, DraggingAHandleWritesItsTdWithinItsLimits) {
    constexpr int W = 400, H = 240;
    struct Case {
        bool ground;
        TdChartKind kind;
        TdHandle handle;
        double td;  // where the pointer is let go
        const char* field;
        const char* expected;
    };
    const Case cases[] = {
        {false, TdChartKind::Evaporator, kHandleHigh, 12.0, "edA", "12.0"},
        {false, TdChartKind::Evaporator, kHandleLow, 40.0, "edB", "15.0"},  // air: up to 15 K
        {true, TdChartKind::Evaporator, kHandleHigh, 40.0, "edA", "8.0"},   // the top of the ground chart
        {true, TdChartKind::Evaporator, kHandleMaximum, 1.0, "edMaxTD", "3.0"},  // not below the minimum
        {true, TdChartKind::Evaporator, kHandleMinimum, 9.5, "edMinTD", "8.0"},  // not above the maximum (the chart's top)
        {false, TdChartKind::Condenser, kHandleLow, 4.5, "edD", "4.5"},
        {false, TdChartKind::Condenser, kHandleMinimum, -3.0, "edMinCond", "0.0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.field);
        HeatFileController c(catalogue.store, k.ground ? ground() : air(), editor);
        const TdChartPicture p = c.Chart(k.kind, W, H);
        const Tblob& blob = p.blobs[k.handle];
        // Grab the handle (a triangle by a point inside it) and let it go at the TD.
        const double grabY = blob.kind == 1 ? blob.y - 2 : blob.kind == 2 ? blob.y + 2 : blob.y;
        EXPECT_TRUE(c.OverHandle(k.kind, W, H, blob.x, grabY));
        ASSERT_TRUE(c.Press(k.kind, W, H, blob.x, grabY));
        const TdChartGeometry geometry(k.kind, k.ground, W, H);
        EXPECT_TRUE(c.Drag(geometry.PixelY(k.td)));
        c.Release(geometry.PixelY(k.td));
        EXPECT_FALSE(c.dragging());
        EXPECT_EQ(c.Field(k.field), k.expected);
    }
    // Away from the handles nothing is grabbed.
    HeatFileController c(catalogue.store, air(), editor);
    EXPECT_FALSE(c.Press(TdChartKind::Evaporator, W, H, 5, 5));
    EXPECT_FALSE(c.Drag(50));
}

TEST_F(HeatPumpEditorTest, ChartsDrawTheLineWithinItsBand) {
    HeatFileController c(catalogue.store, air(), editor);
    c.SetField("edA", "16");  // above the band 4..14
    c.SetField("edB", "15");
    const TdChartGeometry g(TdChartKind::Evaporator, false, 400, 240);
    const TdChartPicture p = c.Chart(TdChartKind::Evaporator, 400, 240);
    ASSERT_FALSE(p.line.empty());
    for (const auto& [x, y] : p.line) EXPECT_LE(g.TdAt(y), 14.0 + 1e-9);
    EXPECT_NEAR(g.TdAt(p.line.front().second), 14.0, 1e-9);
    // Equal points: a flat line at the clamped value.
    c.SetField("edA", "2");
    c.SetField("edB", "2");
    const TdChartPicture flat = c.Chart(TdChartKind::Evaporator, 400, 240);
    ASSERT_EQ(flat.line.size(), 2u);
    EXPECT_NEAR(g.TdAt(flat.line[0].second), 4.0, 1e-9);
    // A field that is not a number hides its handle and the line.
    c.SetField("edMinTD", "x");
    const TdChartPicture broken = c.Chart(TdChartKind::Evaporator, 400, 240);
    EXPECT_FALSE(broken.blobs[kHandleMinimum].visible);
    EXPECT_TRUE(broken.line.empty());
}

// ---- TfrmHPselcomp ----------------------------------------------------------------------------

TEST_F(HeatPumpEditorTest, CompressorChooserFiltersByEverySetFilter) {
    const db::CompressorEntry* current = ground().compressor;
    HPSelCompController s(catalogue.store, current);
    ASSERT_FALSE(s.rows().empty());
    EXPECT_EQ(s.chosen(), current);
    for (const auto* c : s.rows()) EXPECT_NE(c->family, nullptr);
    const std::size_t all = s.rows().size();

    const auto refrigerants = s.refrigerantItems();
    ASSERT_GE(refrigerants.size(), 2u);
    EXPECT_EQ(refrigerants[0], "All");
    for (int i = 1; i < static_cast<int>(refrigerants.size()); ++i) {
        s.SetRefrigerant(i);
        for (const auto* c : s.rows()) EXPECT_EQ(c->refrigerant->name, refrigerants[static_cast<std::size_t>(i)]);
    }
    s.SetRefrigerant(0);
    EXPECT_EQ(s.rows().size(), all);
    s.SetMatch("QA048");
    ASSERT_FALSE(s.rows().empty());
    for (const auto* c : s.rows()) EXPECT_NE(c->name.find("QA048"), std::string::npos);
    s.SetMatch("qa048");  // exact case
    EXPECT_TRUE(s.rows().empty());
    EXPECT_EQ(s.chosen(), nullptr);
}

// ---- the main window ----------------------------------------------------------------------------

namespace {

struct HeatPumpFileServices : FakeServices {
    std::function<bool(db::TdataStore&)> onEditor;
    std::optional<std::string> heatPumpOpen, heatPumpSave;
    bool editHeatPumps(db::TdataStore& store, const db::HeatPumpEntry*, const db::CompressorEntry*) override {
        return onEditor ? onEditor(store) : false;
    }
    std::optional<std::string> openHeatPumpPath(const std::string&) override { return heatPumpOpen; }
    std::optional<std::string> saveHeatPumpPath(const std::string&) override { return heatPumpSave; }
};

}  // namespace

TEST_F(HeatPumpEditorTest, MainWindowRatesItsHeatPumpsAgainAndAsksBeforeLeavingAChangedFile) {
    HeatPumpFileServices services;
    AppSettings s = FirstRun(catalogue, FirstRunChoice::Application::Refrigeration);
    s.refrigerant = "R407C";
    s.productMode = 8;
    s.groupP = ParseFamilySet(std::string(1, static_cast<char>(64 + 72)));
    s.autoSelect = false;
    MainController main(catalogue.store, *catalogue.pool, services, s);
    ASSERT_EQ(main.candidates().size(), 1u);
    EXPECT_EQ(main.candidates()[0]->name(), "Air/water 10 kW");

    // The editor deletes the air heat pump: the list is refilled without it.
    services.onEditor = [](db::TdataStore& store) {
        return userproducts::DeleteHeatPump(store, heatPumpNamed(store, "Air/water 10 kW"));
    };
    main.openHeatPumpEditor();
    EXPECT_TRUE(main.heatPumpFileChanged());
    EXPECT_TRUE(main.candidates().empty());
    EXPECT_EQ(main.currentModel(), nullptr);

    // Closing asks; Cancel keeps the window, No lets it close.
    services.answers = {Answer::Cancel, Answer::No};
    EXPECT_FALSE(main.closeRequested());
    EXPECT_TRUE(main.closeRequested());
    ASSERT_FALSE(services.questions.empty());
    EXPECT_EQ(services.questions.back(), "Save Heat Pump file before closing?");

    // Save As writes the file atomically and the file is no longer changed.
    const std::string path = folders.user.path() + "/mine.ZPT";
    services.heatPumpSave = path;
    EXPECT_TRUE(main.saveHeatPumpFileAs());
    EXPECT_FALSE(main.heatPumpFileChanged());
    EXPECT_EQ(main.settings().hpFile, path);
    EXPECT_EQ(db::readWholeFile(path)->size(), 2u * 177u);

    // Opening a file brings the heat pumps of that file.
    services.heatPumpOpen = path;
    main.openHeatPumpFile();
    ASSERT_EQ(catalogue.store.heatPumps.size(), 1u);
    EXPECT_EQ(catalogue.store.heatPumps[0]->name, "Brine/water 8 kW");
}

// A damaged heat-pump file opened in the window: the good heat pumps are listed and the damaged
// one named in the window; "Save" asks before writing fewer heat pumps and keeps the original
// as ".damaged". A file of which nothing can be read leaves the list and its file alone. The
// shipped sample of the program folder is saved to the user folder.
TEST_F(HeatPumpEditorTest, MainWindowLosesNoHeatPumpOfADamagedOrUnreadableFile) {
    HeatPumpFileServices services;
    AppSettings s = FirstRun(catalogue, FirstRunChoice::Application::Refrigeration);
    s.productMode = 8;
    MainController main(catalogue.store, *catalogue.pool, services, s);
    const std::size_t count = catalogue.store.heatPumps.size();
    ASSERT_GE(count, 2u);

    // The list as the shipped sample of the program folder: "Save" writes to the user folder.
    const std::string shipped = folders.program.path() + "/hpump7.ZPT";
    const codec::Bytes good = catalogue.store.HeatPumpFileBytes();
    folders.program.write("hpump7.ZPT", std::string(good.begin(), good.end()));
    main.setHeatPumpFile({shipped, count, 0, {}});
    ASSERT_TRUE(main.saveHeatPumpFile());
    const std::string mine = folders.user.path() + "/hpump7.ZPT";
    EXPECT_EQ(main.heatPumpFilePath(), mine);
    EXPECT_EQ(*db::readWholeFile(mine), good);
    EXPECT_EQ(*db::readWholeFile(shipped), good);

    // The user's file gets a damaged record (a NaN auxiliary power in the second heat pump).
    codec::Bytes damaged = good;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(damaged.data() + 2 * 177 + 53, &nan, sizeof nan);
    folders.user.write("hpump7.ZPT", std::string(damaged.begin(), damaged.end()));
    services.heatPumpOpen = mine;
    main.openHeatPumpFile();
    EXPECT_EQ(catalogue.store.heatPumps.size(), count - 1);
    ASSERT_FALSE(services.errors.empty());
    EXPECT_NE(services.errors.back().find("heat pump 2"), std::string::npos) << services.errors.back();
    EXPECT_NE(services.errors.back().find("hpump7.ZPT.damaged"), std::string::npos) << services.errors.back();

    // A file of which nothing can be read: the list and its file stay.
    const std::size_t errors = services.errors.size();
    services.heatPumpOpen = folders.user.write("notes.ZPT", "not a heat-pump file");
    main.openHeatPumpFile();
    EXPECT_EQ(services.errors.size(), errors + 1);
    EXPECT_EQ(catalogue.store.heatPumps.size(), count - 1);
    EXPECT_EQ(main.heatPumpFilePath(), mine);

    // "Save" asks first: No writes nothing, Yes keeps the original beside the new file.
    services.yesNo = {false};
    EXPECT_FALSE(main.saveHeatPumpFile());
    EXPECT_EQ(*db::readWholeFile(mine), damaged);
    EXPECT_FALSE(std::filesystem::exists(mine + ".damaged"));
    services.yesNo = {true};
    EXPECT_TRUE(main.saveHeatPumpFile());
    EXPECT_NE(services.questions.back().find("hpump7.ZPT.damaged"), std::string::npos) << services.questions.back();
    EXPECT_EQ(*db::readWholeFile(mine + ".damaged"), damaged);
    EXPECT_EQ(db::readWholeFile(mine)->size(), count * 177);
    // Saved once, the file holds the list: the next save asks nothing.
    const std::size_t questions = services.questions.size();
    EXPECT_TRUE(main.saveHeatPumpFile());
    EXPECT_EQ(services.questions.size(), questions);
}

// ---- the Qt windows ---------------------------------------------------------------------------

TEST_F(HeatPumpEditorTest, EditorWindowTakesTypedFieldsAndConfirms) {
    TfrmHeatFile window(catalogue.store, air(), editor);
    auto* a = window.findChild<QLineEdit*>("edA");
    auto* ok = window.findChild<QPushButton*>("btnOK");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(a->text().toStdString(), "10.0");
    a->setText("12");
    emit a->textEdited("12");
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(air().record.e1, 6.0 / 14.0);
    EXPECT_DOUBLE_EQ(air().record.e2, 9.0);
}

// The editor windows painted on the offscreen platform; with TAVREL_SCREENS set they are saved
// there as pictures (tests/screens/take.sh).
TEST_F(HeatPumpEditorTest, Screenshots) {
    const char* folder = std::getenv("TAVREL_SCREENS");
    auto save = [folder](QWidget& w, const char* name) {
        w.show();
        QCoreApplication::processEvents();
        const QPixmap picture = w.grab();
        EXPECT_FALSE(picture.isNull());
        if (folder) picture.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
    };
    TfrmHeatFile airEditor(catalogue.store, air(), editor);
    save(airEditor, "heat-pump-editor-air");
    TfrmHeatFile groundEditor(catalogue.store, ground(), editor);
    save(groundEditor, "heat-pump-editor-ground");
    TfrmHPAdmin admin(catalogue.store, editor);
    admin.controller().OpenWithHeatPump(&air());
    admin.showState();
    save(admin, "heat-pump-admin");
    TfrmHPselcomp chooser(catalogue.store, ground().compressor);
    save(chooser, "heat-pump-compressor");
}
