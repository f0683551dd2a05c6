// tavrel-cli envelope: tests one operating point against a compressor's operating envelopes,
// and with --png draws the envelope chart with the point and the legend into a PNG file.
//   tavrel-cli envelope QR021A-405 --evap -10 --cond 45
//   tavrel-cli envelope QR021A-405 --evap -10 --cond 45 --png chart.png --width 900 --height 560
#include "command.h"
#include "condition_options.h"

#include "core/translation.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <iostream>

#ifdef TAVREL_CLI_WITH_QT
#include "engine/views/envelope_chart.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <cstdio>
#include <QImage>

#include "reports/checked_output.h"
#include <QPainter>
#endif

namespace {

namespace cli = tavrel::cli;
using tavrel::cli::CliError;

struct EnvelopeOptions {
    cli::ConditionOptions conditions;
    std::string model, speed, loading;
    std::string png;
    int width = 900, height = 560;
};

// Draws the envelope chart of a compressor at the completed conditions into a PNG file.
void writeChartPng(tavrel::TComp& model, const tavrel::TConditions& c, int productMode, const EnvelopeOptions& o) {
#ifdef TAVREL_CLI_WITH_QT
    if (o.width < 300 || o.width > 10000 || o.height < 200 || o.height > 10000)
        throw CliError("--width and --height: the picture must be 300 to 10000 by 200 to 10000 pixels");
    // Text needs a GUI application; without a display it runs on the offscreen platform.
    if (QGuiApplication::instance() == nullptr) {
        if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "tavrel-cli";
        static char* argv[] = {name, nullptr};
        // The tool answers in one line: the toolkit's notes (no runtime folder, ...) are dropped.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "tavrel-cli: %s\n", qPrintable(text));
        });
        static QGuiApplication application(argc, argv);
    }
    // A digital compressor's envelopes are those of its modulation, built by the rating.
    if (model.CapacityControlKind() == 102) model.Calculate(c, productMode);
    bool errorReading = false;
    const tavrel::EnvelopeChart chart = tavrel::BuildEnvelopeChart(&model, c, productMode, &errorReading);
    if (errorReading) throw CliError(tavrel::Translate("strErrorReading") + ": " + model.name());
    QImage image(o.width, o.height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        tavrel::PaintEnvelopeChart(painter, image.rect(), chart, tavrel::EnvelopeChartStyle::Screen, true);
    }
    std::string error;
    if (!tavrel::reports::SaveImage(image, o.png, &error)) throw CliError(error);
#else
    (void)model, (void)c, (void)productMode, (void)o;
    throw CliError("--png: this tavrel-cli was built without Qt and cannot draw charts");
#endif
}

void run(const EnvelopeOptions& o) {
    const int productMode = cli::productModeOf(o.conditions);
    const int supply = cli::supplyCodeOf(o.conditions);
    auto catalogue = cli::loadCatalogue(o.conditions);
    if (!o.conditions.refrigerant.empty()) cli::refrigerantNamed(*catalogue, o.conditions.refrigerant);
    tavrel::TComp* model = catalogue->models->compressorByName(o.model, o.conditions.refrigerant, supply);
    if (model == nullptr) throw CliError("unknown model '" + o.model + "' (for the refrigerant and supply asked)");
    const tavrel::db::CompressorEntry* entry = catalogue->models->entryOf(*model);
    if (entry == nullptr || entry->refrigerant == nullptr || model->refrigerant() == nullptr)
        throw CliError("model '" + model->name() + "' has no usable refrigerant");

    cli::PresetContext context = cli::presetContextFor(*entry->refrigerant, productMode);
    context.applicationCode = entry->ratingPreset == 1 ? 1 : 2;
    tavrel::TConditions c = cli::readConditions(o.conditions, context);
    if (model->IsVariableSpeed()) {
        double speed = model->NominalSpeed();
        if (model->CapacityControlKind() == 1) speed /= 60.0;
        if (!(speed > 0.0)) speed = 50.0;  // data without a nominal speed
        if (!o.speed.empty()) {
            speed = cli::parseNumber(o.speed, "--speed");
            if (!(speed > 0.0 && speed <= 1000.0)) throw CliError("--speed: '" + o.speed + "' is not a speed above 0 and up to 1000 Hz");
        }
        model->SetSpeed(static_cast<float>(speed));
    }
    if (model->IsModulated()) {
        double loading = 100.0;
        if (!o.loading.empty()) loading = cli::parseNumber(o.loading, "--loading");
        if (loading < 0.0 || loading > 100.0) throw CliError("--loading: '" + o.loading + "' is not between 0 and 100 %");
        model->SetModulation(static_cast<int>(std::nearbyint(loading)));
    }
    const int complete = tavrel::Complete(c, model->refrigerant());
    const int status = c.invalid ? -5 : model->EnvelopeStatus(c);
    if (!o.png.empty()) writeChartPng(*model, c, productMode, o);

    if (cli::globals().json) {
        nlohmann::ordered_json doc;
        doc["model"] = model->name();
        doc["refrigerant"] = model->refrigerant()->name();
        doc["evaporating"] = c.satSuctionTemp;
        doc["condensing"] = c.satDischargeTemp;
        doc["dischargePressure"] = c.condPressure;
        doc["superheat"] = c.superheat;
        doc["status"] = status;
        doc["statusText"] = tavrel::StatusText(status);
        if (complete != 0) doc["completeResult"] = complete;
        if (!o.png.empty()) doc["png"] = o.png;
        cli::printOrderedJson(doc);
        return;
    }
    std::cout << fmt::format("{}  {}  evaporating {:.2f} °C, condensing {:.2f} °C ({:.3f} bar), superheat {:.2f} K\n",
                             model->name(), model->refrigerant()->DisplayName(c.ratingPoint), c.satSuctionTemp,
                             c.satDischargeTemp, c.condPressure, c.superheat);
    const std::string& text = tavrel::StatusText(status);
    std::cout << "status " << status << (text.empty() ? (status == 0 ? "  inside" : "") : "  " + text) << '\n';
    if (!o.png.empty()) std::cout << "chart written to " << o.png << '\n';
}

void setupEnvelope(CLI::App& app) {
    static EnvelopeOptions options;
    auto* cmd = app.add_subcommand("envelope", "Test an operating point against a compressor's operating envelopes");
    cmd->add_option("model", options.model, "Model name")->required();
    cli::addConditionOptions(*cmd, options.conditions);
    cmd->add_option("--speed", options.speed, "Speed of variable-speed models, Hz (default: the data's nominal speed)");
    cmd->add_option("--loading", options.loading, "Modulation of modulated models, % (default 100)");
    cmd->add_option("--png", options.png, "Draw the envelope chart with the point and its legend into this PNG file");
    cmd->add_option("--width", options.width, "Width of the PNG in pixels (default 900)");
    cmd->add_option("--height", options.height, "Height of the PNG in pixels (default 560)");
    cmd->footer("Condition values are °C, K and bar absolute.");
    cmd->callback([] { run(options); });
}

}  // namespace

TAVREL_CLI_COMMAND(250, setupEnvelope);
