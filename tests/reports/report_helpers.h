// Helpers of the report tests: the shipped catalogue's models, a temporary folder, orders, and
// the text and fonts of a written PDF (poppler's pdftotext and pdffonts).
#pragma once

#include "core/translation.h"
#include "reports/report_composer.h"
#include "refrigerants/complete_conditions.h"
#include "shipped_catalogue.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace tavrel::reports::testing {

// Returns the shared shipped catalogue with its store's names translated to the built-in English.
// The static flag makes the translation run at most once, on the first call that finds no loading
// problem. A catalogue with a problem is returned untranslated, and the next call tries again.
inline tavrel::testing::ShippedCatalogue& catalogue() {
    auto& c = tavrel::testing::shippedCatalogue();
    static bool translated = false;
    if (!translated && c.problem.empty()) {
        // A key with no built-in English text gives nullopt rather than an empty string.
        c.store.TranslateNames([](std::string_view key) -> std::optional<std::string> {
            if (auto english = BuiltInEnglish(key)) return std::string(*english);
            return std::nullopt;
        });
        translated = true;
    }
    return c;
}

// A compressor of the shipped sample by name.
inline TComp* compressorNamed(const std::string& name) {
    // Gives null when the catalogue has no models, so callers check before using the result.
    return catalogue().models ? catalogue().models->compressorByName(name) : nullptr;
}

// An order for a model at -10/40 °C, rated there.
inline ReportOrder orderFor(TCModel& model, ReportKind kind, ReportOutput output, const std::string& file, int productMode = 0) {
    ReportOrder order;
    order.kind = kind;
    order.output = output;
    order.file = file;
    order.productMode = productMode;
    order.model = &model;
    order.conditions.evapTemp = -10.0;
    order.conditions.condTemp = 40.0;
    order.conditions.ambientTemp = 32.0;
    // The conditions are completed for the model's own refrigerant before Calculate rates the
    // model at them, so the returned order holds a model already rated at -10/40 °C. Calculate's
    // result is not checked here.
    Complete(order.conditions, model.refrigerant());
    model.Calculate(order.conditions, productMode);
    order.valueKinds = {1, 2, 3, 7};
    return order;
}

// Runs a program and returns its standard output.
inline std::string runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // Waits at most 60 s. A program that cannot start or does not finish in time yields an empty
    // string, which makes the callers' find checks fail rather than hang.
    if (!process.waitForFinished(60000)) return {};
    return process.readAllStandardOutput().toStdString();
}

// Page 0 means the whole document; a positive page limits -f/-l to that one page. "-layout" keeps
// columns on their lines, and "-" sends the text to standard output.
inline std::string pdfText(const std::string& path, int page = 0) {
    QStringList args{"-layout"};
    if (page > 0) args << "-f" << QString::number(page) << "-l" << QString::number(page);
    args << QString::fromStdString(path) << "-";
    return runTool("pdftotext", args);
}

inline std::string pdfInfo(const std::string& path) { return runTool("pdfinfo", {QString::fromStdString(path)}); }
inline std::string pdfFonts(const std::string& path) { return runTool("pdffonts", {QString::fromStdString(path)}); }

// Reads the file as raw bytes so multi-byte sequences stay intact. A file that cannot be opened
// gives an empty string.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits on '\n' with getline: "a\n\nb\n" gives "a", "" and "b". A final newline adds no empty
// line, and an empty line in the middle is kept.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace tavrel::reports::testing
