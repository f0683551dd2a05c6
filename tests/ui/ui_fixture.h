// What the window tests share: the test catalogue (tests/ui/catalogue, built in memory), the
// engine's models over it, a recording stand-in for the desktop services, models of fixed
// capacities, and scratch program and user folders so that no test reads the installed files.
#pragma once

#include "core/scratch_folder.h"
#include "core/settings.h"
#include "database/catalogue_source.h"
#include "database/data_store.h"
#include "engine/model_catalogue.h"
#include "ui/controllers/iplv_window.h"
#include "ui/controllers/main_controller.h"
#include "ui/controllers/model_pool.h"
#include "ui/controllers/refprop_view.h"
#include "ui/controllers/scop_window.h"
#include "ui/controllers/hp_season_window.h"
#include "ui/controllers/services.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavrel::ui::testing {

// The services, answering from scripts and recording what was asked.
class FakeServices : public UiServices {
public:
    std::deque<Answer> answers;                    // askYesNoCancel; Yes when empty
    std::deque<bool> yesNo;                        // askYesNo; true when empty
    std::optional<std::string> openPath, savePath, drawingPath;
    bool detailsOk = true;
    std::string details[7];                        // what the details dialog returns on OK
    bool browserWorks = true;
    std::vector<std::string> questions, messages, errors, urls, printed;
    std::vector<int> helpContexts;

    Answer askYesNoCancel(const std::string& text) override {
        questions.push_back(text);
        if (answers.empty()) return Answer::Yes;
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    bool askYesNo(const std::string& text) override {
        questions.push_back(text);
        if (yesNo.empty()) return true;
        bool a = yesNo.front();
        yesNo.pop_front();
        return a;
    }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    void showError(const std::string& text) override { errors.push_back(text); }
    std::optional<std::string> openProjectPath(const std::string&) override { return openPath; }
    std::optional<std::string> saveProjectPath(const std::string&) override { return savePath; }
    std::optional<std::string> saveDrawingPath(const std::string&, const std::string&) override { return drawingPath; }
    bool editProjectDetails(std::string (&fields)[7]) override {
        if (!detailsOk) return false;
        for (int i = 0; i < 7; ++i) fields[i] = details[i];
        return true;
    }
    bool openUrl(const std::string& url) override {
        urls.push_back(url);
        return browserWorks;
    }
    void showHelp(int context) override { helpContexts.push_back(context); }
    bool printPdf(const std::string& path) override {
        printed.push_back(path);
        return true;
    }
    // The advanced window: what it was opened with, and the record it returns (none: cancelled).
    std::optional<TConditions> advancedResult;
    std::vector<const TCModel*> advancedModels;
    int advancedOpened = 0, injectionViews = 0;
    std::optional<TConditions> editAdvancedConditions(TCModel* model, Trefrigerant*, const TConditions&, int) override {
        ++advancedOpened;
        advancedModels.push_back(model);
        return advancedResult;
    }
    void showInjectionView(TCModel&, Trefrigerant*, const TConditions&, int) override { ++injectionViews; }
    std::vector<RefPropInputs> propertyViews;
    void showRefrigerantProperties(const RefPropInputs& inputs) override { propertyViews.push_back(inputs); }
    // Exports and the shell: the path the save dialog returns, the files opened.
    std::optional<std::string> spreadsheetPath;
    bool fileOpens = true;
    std::vector<std::string> openedFiles;
    std::optional<std::string> saveSpreadsheetPath(const std::string&) override { return spreadsheetPath; }
    // The kind the two-filter dialog returns with spreadsheetPath.
    SpreadsheetChoice spreadsheetChoice = SpreadsheetChoice::Text;
    std::optional<std::pair<std::string, SpreadsheetChoice>> saveWorkbookOrTextPath(const std::string&) override {
        if (!spreadsheetPath) return std::nullopt;
        return std::make_pair(*spreadsheetPath, spreadsheetChoice);
    }
    bool openFile(const std::string& path) override {
        openedFiles.push_back(path);
        return fileOpens;
    }
    // The chiller study: how often it was opened and the models it was given.
    int iplvOpened = 0;
    std::vector<TCModel*> iplvModels;
    void showIplv(const IplvOpenInputs& inputs) override {
        ++iplvOpened;
        iplvModels = inputs.models;
    }
    std::optional<std::pair<std::string, int>> logFileChoice;  // saveLogFilePath's answer
    std::vector<std::string> logFileFolders;
    std::optional<std::pair<std::string, int>> saveLogFilePath(const std::string& folder, const std::string&) override {
        logFileFolders.push_back(folder);
        return logFileChoice;
    }
    int scopOpened = 0;
    std::optional<ScopOpenInputs> scopInputs;
    std::function<void(const ScopOpenInputs&)> onScop;  // what the window does while open
    void showScop(const ScopOpenInputs& inputs) override {
        ++scopOpened;
        scopInputs = inputs;
        if (onScop) onScop(inputs);
    }
    int hpSeasonOpened = 0;
    std::function<void(const HpSeasonOpenInputs&)> onHpSeason;  // what the window does while open
    void showHpSeason(const HpSeasonOpenInputs& inputs) override {
        ++hpSeasonOpened;
        if (onHpSeason) onHpSeason(inputs);
    }
    int customFamiliesOpened = 0;
    std::function<void(db::TdataStore&, const std::vector<const db::ModelEntry*>&)> onCustomFamilies;
    void showCustomFamilies(db::TdataStore& store, const std::vector<const db::ModelEntry*>& available) override {
        ++customFamiliesOpened;
        if (onCustomFamilies) onCustomFamilies(store, available);
    }
};

// A model of fixed results: a capacity (heating capacity 1.3 times it), a pressure drop and a
// status, whatever the conditions. Counts its calculations.
class FixedModel : public TCModel {
public:
    FixedModel(const db::ModelEntry& entry, double capacity, int status = 0, double drop = 0.0)
        : TCModel(entry.name, entry.catalogueId, entry.classLetter), capacity(capacity), drop(drop), fixedStatus(status) {
        LinkCatalogue(entry);
    }
    // A copy's calculations count as the model's.
    std::unique_ptr<TCModel> Clone() const override {
        auto copy = std::make_unique<FixedModel>(*this);
        copy->origin = origin ? origin : const_cast<FixedModel*>(this);
        return copy;
    }
    int Calculate(TConditions, int) override {
        ++(origin ? origin->calculations : calculations);
        Results& r = mutableResults();
        r = {};
        if (fixedStatus >= 0) {
            r[1] = capacity;
            r[2] = capacity / 3.0;
            r[4] = 3.0;
            r[11] = capacity * 1.3;
            r[15] = drop;
        }
        setStatus(fixedStatus);
        return fixedStatus;
    }
    double capacity;
    double drop;
    int fixedStatus;
    int calculations = 0;
    FixedModel* origin = nullptr;  // the model a copy was taken from
};

// A vapour-injection compressor with a fixed intermediate pressure and economiser outlet.
class InjectionModel : public FixedModel {
public:
    InjectionModel(const db::ModelEntry& entry, double intermediatePressure, double liquidLeaving)
        : FixedModel(entry, 10.0) {
        mutableResults()[26] = intermediatePressure;
        mutableResults()[12] = liquidLeaving;
    }
    bool HasVapourInjection() const override { return true; }
    std::unique_ptr<TCModel> Clone() const override { return std::make_unique<InjectionModel>(*this); }
};

// The catalogue of tests/ui/catalogue with the engine's models.
struct TestCatalogue {
    db::TdataStore store;
    std::unique_ptr<ModelPool> pool;

    TestCatalogue() {
        const db::CatalogueFiles files = db::readCatalogueSources(std::string(TAVREL_TEST_DATA_DIR) + "/../ui/catalogue");
        db::MemorySource source;
        std::optional<codec::Bytes> heatPumps;
        for (auto& [name, bytes] : files.serialize()) {
            if (name == db::kHeatPumpFile.fileName)
                heatPumps = bytes;
            else
                source.put(name, bytes);
        }
        store.load(source, nullptr, EngineLoadOptions());
        if (heatPumps) store.LoadHeatPumps(codec::ByteView(*heatPumps));
        pool = std::make_unique<ModelPool>(store);
    }

    const db::ModelEntry* entry(const std::string& name) const { return store.modelByName(name); }
    std::vector<FamilyRef> families() const {
        std::vector<FamilyRef> out;
        for (const auto& f : store.families) out.push_back({f->kind, f->number, f->range()});
        return out;
    }
};

// Scratch program, user and documents folders for one test.
struct ScratchFolders {
    tavrel::testing_support::ScratchFolder program, user, documents;
    tavrel::testing_support::ScopedEnvironment environment;
    ScratchFolders() {
        environment.set("TAVREL_DATA", program.path());
        environment.set("TAVREL_USER_DIR", user.path());
        environment.set("TAVREL_DOCUMENTS", documents.path());
    }
};

// Settings as the first run makes them for an application.
inline AppSettings FirstRun(const TestCatalogue& catalogue, FirstRunChoice::Application application) {
    FirstRunChoice choice;
    choice.application = application;
    return FirstRunSettings(choice, catalogue.families(), false);
}

// The value of the summary row whose caption starts with `caption`; empty when none.
inline std::string SummaryValue(const MainViewState& view, const std::string& caption) {
    for (const auto& row : view.summary)
        if (row.size() == 2 && row[0].rfind(caption, 0) == 0) return row[1];
    return {};
}

}  // namespace tavrel::ui::testing
