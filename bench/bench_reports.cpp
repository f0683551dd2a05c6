// Reports: one two-page compressor data sheet written to a PDF file (tables at 50 Hz, the
// envelope chart, fonts embedded), and the tables of the same model by each route: PDF,
// tab-separated text and workbook (the two spreadsheet routes should cost what the PDF does). The model is a
// refrigeration scroll compressor of the shipped sample.
#ifdef TAVREL_BENCH_WITH_UI
#include "database/data_store.h"
#include "engine/comp.h"
#include "engine/model_catalogue.h"
#include "refrigerants/complete_conditions.h"
#include "reports/report_composer.h"

#include <QDir>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace tavrel;

struct ReportBench {
    db::TdataStore store;
    std::unique_ptr<ModelCatalogue> models;
    std::string folder;
    TComp* model = nullptr;

    ReportBench() {
        if (QGuiApplication::instance() == nullptr) {
            if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            static int argc = 1;
            static char name[] = "tavrel-bench";
            static char* argv[] = {name, nullptr};
            static QGuiApplication application(argc, argv);
        }
        const char* data = std::getenv("TAVREL_DATA");
        folder = data && *data ? data : TAVREL_BENCH_PROGRAM_FOLDER;
        store.load(folder, nullptr, EngineLoadOptions());
        if (!store.usable()) return;
        models = std::make_unique<ModelCatalogue>(store);
        for (const auto& m : models->compressors())
            if (m->familyNumber() == 2 && m->CapacityControlKind() == 0) {
                model = m.get();
                break;
            }
    }

    reports::ReportOrder order(reports::ReportKind kind, reports::ReportOutput output, const std::string& file) {
        reports::ReportOrder o;
        o.kind = kind;
        o.output = output;
        o.file = file;
        o.model = model;
        o.valueKinds = {1, 2, 3, 7};
        o.conditions.evapTemp = -10.0;
        o.conditions.condTemp = 40.0;
        Complete(o.conditions, model->refrigerant());
        model->Calculate(o.conditions, 0);
        return o;
    }
};

ReportBench& bench() {
    static ReportBench b;
    return b;
}

void run(benchmark::State& state, reports::ReportKind kind, reports::ReportOutput output, const char* name,
         reports::SpreadsheetFormat format = reports::SpreadsheetFormat::Text) {
    ReportBench& b = bench();
    if (b.model == nullptr) {
        state.SkipWithError("no catalogue in the program folder (build the data first)");
        return;
    }
    const std::string file = (QDir::tempPath() + "/tavrel-bench-" + name).toStdString();
    reports::Treport composer(&b.store, b.folder);
    reports::ReportOrder order = b.order(kind, output, file);
    order.spreadsheet = format;
    composer.run(order);  // fonts and property tables are set up once
    for (auto _ : state) {
        if (composer.run(order) != 0) {
            state.SkipWithError(composer.error().c_str());
            break;
        }
    }
    QFile::remove(QString::fromStdString(file));
}

void BM_CompressorDataSheetToPdf(benchmark::State& state) {
    run(state, reports::ReportKind::DataSheet, reports::ReportOutput::Pdf, "sheet.pdf");
}
BENCHMARK(BM_CompressorDataSheetToPdf)->Unit(benchmark::kMillisecond);

void BM_TablesSpreadsheet(benchmark::State& state) {
    run(state, reports::ReportKind::Tables, reports::ReportOutput::Spreadsheet, "tables.xls");
}
BENCHMARK(BM_TablesSpreadsheet)->Unit(benchmark::kMillisecond);

void BM_TablesWorkbook(benchmark::State& state) {
    run(state, reports::ReportKind::Tables, reports::ReportOutput::Spreadsheet, "tables.xlsx", reports::SpreadsheetFormat::Workbook);
}
BENCHMARK(BM_TablesWorkbook)->Unit(benchmark::kMillisecond);

void BM_TablesToPdf(benchmark::State& state) {
    run(state, reports::ReportKind::Tables, reports::ReportOutput::Pdf, "tables.pdf");
}
BENCHMARK(BM_TablesToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
#endif
