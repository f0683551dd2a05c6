// The shipped sample catalogue of the build's program folder: rating every compressor of one
// refrigerant at one operating point (the candidates of a selection), and, with the desktop
// layers built, one input change of the main window with every view refreshed (the summary,
// the detail views and the performance table on its tab).
#include "core/conditions.h"
#include "core/settings.h"
#include "database/data_store.h"
#include "engine/comp.h"
#include "engine/model_catalogue.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#ifdef TAVREL_BENCH_WITH_UI
#include "ui/controllers/main_controller.h"
#include "ui/controllers/model_pool.h"
#include "ui/controllers/refprop_view.h"
#include "ui/controllers/services.h"
#endif

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tavrel;

std::string programFolderForBench() {
    if (const char* data = std::getenv("TAVREL_DATA")) return data;
    return TAVREL_BENCH_PROGRAM_FOLDER;
}

// The catalogue, loaded once; null when the program folder holds none.
db::TdataStore* shippedCatalogue() {
    static std::unique_ptr<db::TdataStore> store = [] {
        auto s = std::make_unique<db::TdataStore>();
        s->load(programFolderForBench(), nullptr, EngineLoadOptions());
        return s;
    }();
    return store->usable() ? store.get() : nullptr;
}

void BM_RateEveryR404ACompressor(benchmark::State& state) {
    db::TdataStore* store = shippedCatalogue();
    if (store == nullptr) {
        state.SkipWithError("no catalogue in the program folder (build the data first)");
        return;
    }
    ModelCatalogue models(*store);
    std::vector<TComp*> candidates;
    for (const auto& c : models.compressors())
        if (c->refrigerant() != nullptr && c->refrigerant()->name() == "R404A") candidates.push_back(c.get());
    if (candidates.empty()) {
        state.SkipWithError("no R404A compressors");
        return;
    }
    TConditions conditions;  // -10/45 °C, 20 K superheat
    Complete(conditions, candidates.front()->refrigerant());
    for (TComp* c : candidates) c->Calculate(conditions, 0);  // the property tables are built once
    for (auto _ : state) {
        for (TComp* c : candidates) benchmark::DoNotOptimize(c->Calculate(conditions, 0));
    }
    state.counters["models"] = static_cast<double>(candidates.size());
}
BENCHMARK(BM_RateEveryR404ACompressor)->Unit(benchmark::kMillisecond);

#ifdef TAVREL_BENCH_WITH_UI

// Services that answer nothing: the benchmark opens no window.
class SilentServices : public ui::UiServices {
public:
    ui::Answer askYesNoCancel(const std::string&) override { return ui::Answer::No; }
    bool askYesNo(const std::string&) override { return false; }
    void showMessage(const std::string&) override {}
    void showError(const std::string&) override {}
    std::optional<std::string> openProjectPath(const std::string&) override { return std::nullopt; }
    std::optional<std::string> saveProjectPath(const std::string&) override { return std::nullopt; }
    std::optional<std::string> saveDrawingPath(const std::string&, const std::string&) override { return std::nullopt; }
    bool editProjectDetails(std::string (&)[7]) override { return false; }
    bool openUrl(const std::string&) override { return false; }
    void showHelp(int) override {}
    bool printPdf(const std::string&) override { return false; }
    std::optional<TConditions> editAdvancedConditions(TCModel*, Trefrigerant*, const TConditions&, int) override {
        return std::nullopt;
    }
    void showInjectionView(TCModel&, Trefrigerant*, const TConditions&, int) override {}
    void showRefrigerantProperties(const ui::RefPropInputs&) override {}
};

// One edit of the evaporating temperature in refrigeration mode, with the Table tab shown: the
// conditions completed, the candidates rated, the closest model chosen, the summary and detail
// rows made and the table of the chosen model filled again.
void BM_MainWindowEditWithTableShown(benchmark::State& state) {
    db::TdataStore* store = shippedCatalogue();
    if (store == nullptr) {
        state.SkipWithError("no catalogue in the program folder (build the data first)");
        return;
    }
    std::vector<FamilyRef> families;
    for (const auto& f : store->families) families.push_back({f->kind, f->number, f->range()});
    FirstRunChoice choice;
    choice.application = FirstRunChoice::Application::Refrigeration;
    ui::ModelPool pool(*store);
    SilentServices services;
    ui::MainController controller(*store, pool, services, FirstRunSettings(choice, families, false));
    controller.onResultTab(1);  // the Table tab
    double evap = -10.0;
    for (auto _ : state) {
        evap = evap == -10.0 ? -11.0 : -10.0;
        controller.onEdit("edEvap", evap);
        controller.refreshTable();
        benchmark::DoNotOptimize(controller.viewState());
        benchmark::DoNotOptimize(controller.tableView().viewState());
    }
    state.counters["tableFills"] = static_cast<double>(controller.tableView().fillCount());
}
BENCHMARK(BM_MainWindowEditWithTableShown)->Unit(benchmark::kMillisecond);

#endif

}  // namespace
