/*
 * Provides the shared pieces that the reports draw: the version and date strings, the header, the
 * logo and the preliminary overlay, the project and dealer blocks, the foot lines, the
 * caption-and-value line, refrigerant and supply texts, the rating conditions, and the technical
 * data blocks. The blocks write through the SheetContext's canvas and read the composer and the
 * order from it. The blocks placed at the foot of the page measure from c.row() * 11.15 and work
 * upward. The technical lists stop once the canvas passes row() * 9.4, which leaves the foot free
 * for the dealer block.
 */
#include "reports/report_blocks.h"

#include "core/translation.h"
#include "core/units.h"
#include "core/version.h"
#include "database/data_store.h"
#include "engine/model.h"
#include "refrigerants/environment.h"
#include "refrigerants/trefrigerant.h"

#include <QDate>
#include <QLocale>

#include <fmt/format.h>

#include <cmath>

namespace tavrel::reports {

std::string VersionLine(const Treport& composer) {
    std::string line = Translate("strVersion") + " " + ProgramVersion();
    // The database number is added only when the composer has a store.
    if (composer.store()) line += " / " + std::to_string(composer.store()->databaseNumber());
    return line;
}

std::string ReportDate() {
    // This always uses English month names in the form day, full month name, four-digit year,
    // whatever the translation language is.
    return QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy")).toStdString();
}

void HeaderLine(ReportCanvas& canvas, const std::string& left, const std::string& centre, const std::string& right) {
    canvas.headerLine(left, centre, right);
}

void Logo(SheetContext& x, const std::string& resource, double top) {
    const QImage logo = ReportPicture(x.composer.programFolder(), resource + ".png");
    // The logo fills the columns from 4.5 to 6 and is one and a half lines tall, starting at
    // `top`.
    const QRectF rect(x.canvas.X(4.5), top, x.canvas.X(6) - x.canvas.X(4.5), 1.5 * x.canvas.lineHeight());
    x.canvas.drawBitmap(rect, logo, kLogoBackground);
}

void PrelimOverlay(SheetContext& x) {
    const QImage prelim = ReportPicture(x.composer.programFolder(), "PRELIM.png");
    const double w = x.canvas.width(), h = x.canvas.height();
    const double s = std::min(w, h);
    // This draws a square of side 5s/7, set in s/7 from the left, where s is the page's shorter
    // side. For w=600 and h=800, s=600, so the side is about 428.6, the left inset 85.7 and the
    // top 171.4, because on a portrait page the top inset doubles to 2s/7.
    const double side = s - 2.0 * s / 7.0;
    const double top = h >= w ? 2.0 * s / 7.0 : s / 7.0;
    x.canvas.drawBitmap(QRectF(s / 7.0, top, side, side), prelim, kLogoBackground);
}

void ProjectBlock(SheetContext& x) {
    // Nothing is drawn, not even spacing, unless the order asks for the project details.
    if (!x.order.projectDetails) return;
    const ProjectDetails& p = x.order.project;
    ReportCanvas& c = x.canvas;
    c.setFont(10.0, true);
    c.writeLine(0, Translate("strProjDetails") + " " + p.name);
    c.setFont(10.0, false);
    c.writeLine(0, Translate("strContact") + " " + p.contact + (p.company.empty() ? "" : ", " + p.company));
    std::string address;
    // Empty address parts are skipped so that no doubled commas appear. If the whole address is
    // empty, its line is left out.
    for (const std::string* part : {&p.address1, &p.address2, &p.address3, &p.postcode})
        if (!part->empty()) address += (address.empty() ? "" : ", ") + *part;
    if (!address.empty()) c.writeLine(0, address);
    c.advance(0.5);
}

void FootLines(SheetContext& x) {
    ReportCanvas& c = x.canvas;
    // The flow position is saved and restored so that the caller keeps writing where it was. The
    // font is left at 10-point normal.
    const double keep = c.y();
    c.setFont(8.0, false);
    const double line = c.lineHeightOf();
    // The text sits two small-font lines above the page depth used by the foot blocks.
    double y = c.row() * 11.15 - 2.0 * line;
    c.textAt(c.X(0), y, VersionLine(x.composer));
    c.textAt(c.X(2.7), y, x.composer.webAddress());
    c.setFont(12.0, true);
    c.textAt(c.X(6), y, ReportDate(), Align::Right);
    c.setFont(10.0, false);
    c.setY(keep);
}

void DealerBlock(SheetContext& x) {
    ReportCanvas& c = x.canvas;
    const DealerDetails& d = x.order.dealer;
    c.setFont(8.0, false);
    const double small = c.lineHeightOf();
    c.setFont(10.0, false);
    const double normal = c.lineHeightOf();
    // Bottom up: the block's five lines end at the foot of the page.
    double y = c.row() * 11.15 - small - 3.5 * normal;
    c.setPenWidth(0.5);
    c.line(c.X(0), y - 0.3 * normal, c.X(6), y - 0.3 * normal);
    c.setFont(8.0, false);
    c.textAt(c.X(0), y, VersionLine(x.composer));
    c.textAt(c.X(2.7), y, x.composer.webAddress());
    y += small;
    c.setFont(12.0, true);
    // The date shares its line with the salesman and company and starts at column 4.5.
    c.textAt(c.X(4.5), y, ReportDate());
    c.setFont(10.0, false);
    c.textAt(c.X(0), y, d.salesman + "      " + d.company);
    y += normal * 1.2;
    std::string address;
    for (const std::string* part : {&d.address1, &d.address2, &d.address3, &d.postcode})
        if (!part->empty()) address += (address.empty() ? "" : ", ") + *part;
    // The address line is drawn even when it is empty.
    c.textAt(c.X(0), y, address);
    y += normal;
    // Phone, fax and email each have a fixed column and appear only when given.
    if (!d.phone.empty()) c.textAt(c.X(0), y, Translate("lblPhone") + ": " + d.phone);
    if (!d.fax.empty()) c.textAt(c.X(1.75), y, Translate("lblFax") + ": " + d.fax);
    if (!d.email.empty()) c.textAt(c.X(3.5), y, Translate("lblEmail") + ": " + d.email);
}

void CaptionValue(ReportCanvas& canvas, const std::string& caption, const std::string& value, double valueColumn) {
    // The caption starts a new line, and the value is written on that same line at valueColumn.
    canvas.writeLine(0.1, caption);
    canvas.writeOnPrevious(valueColumn, value);
}

bool IsCarbonDioxide(const TCModel& model) {
    // This matches either by refrigerant id or by the refrigerant's name.
    return model.refrigerantId() == 10 || (model.refrigerant() && model.refrigerant()->name() == "R744");
}

std::string RefrigerantName(const TCModel& model, const TConditions& c) {
    // With no refrigerant the result is empty. Otherwise the display name depends on the rating
    // point in the conditions.
    return model.refrigerant() ? model.refrigerant()->DisplayName(c.ratingPoint) : std::string();
}

std::string RefrigerantEnvironmentLine(const TCModel& model) {
    return model.refrigerant() ? RefrigerantEnvironmentLine(model.refrigerant()->name()) : std::string();
}

std::string RefrigerantEnvironmentLine(const std::string& refrigerant) {
    const auto data = props::EnvironmentalData(refrigerant);
    // Refrigerants with no environmental data give an empty line.
    if (!data) return {};
    std::string line = Translate("strGwp");
    // This adds one "basis value" pair for each GWP basis, then the safety class when it is known.
    for (int b = 0; b < props::kGwpBasisCount; ++b)
        line += fmt::format(" {} {} ", props::GwpBasisName(static_cast<props::GwpBasis>(b)), props::FormatGwp(data->gwp[b]));
    if (!data->safetyClass.empty()) line += " " + Translate("strSafetyClass") + " " + data->safetyClass;
    return line;
}

std::string SupplyCaption(const TCModel& model) {
    if (!model.supply()) return {};
    return model.supply()->name;
}

TConditions RatingConditions(const TCModel& model, const ReportOrder& order, int* preset) {
    TConditions c = order.conditions;
    // No entry, or a preset that is not positive, falls back to preset 2. A carbon dioxide model
    // then shifts by 7, so that fallback becomes 9.
    int p = model.entry() ? model.entry()->ratingPreset : 0;
    if (p <= 0) p = 2;
    if (IsCarbonDioxide(model)) p += 7;
    ApplyRatingPreset(p, order.enRating, c);
    // The chosen preset is reported only when the caller passes a pointer.
    if (preset) *preset = p;
    return c;
}

void TechnicalBlocks(SheetContext& x, const TCModel& model, int productMode) {
    ReportCanvas& c = x.canvas;
    const db::TdataStore* store = x.composer.store();
    const db::ModelEntry* entry = model.entry();
    auto heading = [&](const std::string& text) {
        c.advance(0.5);
        c.setFont(11.0, true);
        c.writeLine(0, text);
        c.rule();
        c.setFont(10.0, false);
    };
    auto items = [&](const std::vector<const db::TTecObj*>& list) {
        for (const db::TTecObj* item : list) {
            // The return leaves only this list, so the headings that follow are still drawn.
            if (c.y() > c.row() * 9.4) return;  // the dealer block keeps the foot
            CaptionValue(c, item->heading ? item->heading->name : std::string(), item->text, 3.2);
        }
    };
    // Mode 1 takes the condensing-unit headings. Every other mode takes the compressor headings.
    heading(productMode == 1 ? Translate("strCondUnitMechData") : Translate("strCompMechPhysData"));
    if (store && entry) items(store->technicalData(*entry, false));
    heading(productMode == 1 ? Translate("strCondUnitElecData") : Translate("strCompElecData"));
    if (model.supply()) {
        CaptionValue(c, Translate("lblSupply"), model.supply()->name, 3.2);
        // The nominal voltage line is shown only for a positive voltage.
        if (model.SupplyVoltage() > 0) CaptionValue(c, Translate("strNomVolt"), std::to_string(model.SupplyVoltage()) + " V", 3.2);
    }
    if (store && entry) {
        items(store->technicalData(*entry, true));
        const auto codes = store->motorCodesOf(*entry);
        if (!codes.empty()) {
            c.setFont(8.0, true);
            const double cols[] = {0.1, 0.75, 2.1, 3.0, 3.7, 6.0};
            const std::string heads[] = {Translate("strMotorcode"), Translate("lblSupply"), Translate("strVoltage"),
                                         Translate("strContype"), Translate("strDOL"), Translate("strApproxAmpFactor")};
            for (int i = 0; i < 6; ++i) c.textAt(c.X(cols[i]), c.y(), heads[i], i == 5 ? Align::Right : Align::Left);
            c.advance();
            c.setFont(8.0, false);
            const double first = codes.front()->record.current;
            for (const db::TmotorObj* code : codes) {
                if (c.y() > c.row() * 9.4) break;
                const auto& r = code->record;
                // Each code's current is taken relative to the first code. For example, with 10 A
                // first and 15 A for this code, the cell shows 1.50, and the first code shows
                // 1.00. A zero first current, or a factor that is zero or not finite, leaves the
                // cell blank.
                const double factor = first != 0.0 ? r.current / first : 0.0;
                const std::string cells[] = {r.code, r.supply, r.voltage, r.connection, r.starting,
                                             std::isfinite(factor) && factor != 0.0 ? fmt::format("{:.2f}", factor) : ""};
                for (int i = 0; i < 6; ++i) c.textAt(c.X(cols[i]), c.y(), cells[i], i == 5 ? Align::Right : Align::Left);
                c.advance();
            }
            c.setFont(10.0, false);
        }
    }
    if (store && entry) {
        const auto included = store->accessories(*entry, true);
        const auto optional = store->accessories(*entry, false);
        // The accessories heading appears only when at least one of the two lists has items, and
        // each list gets its sub-heading only when it is not empty.
        if (!included.empty() || !optional.empty()) {
            heading(Translate("strAccessoriesCAPS"));
            if (!included.empty()) {
                c.setFont(10.0, true);
                c.writeLine(0, Translate("strIncluded"));
                c.setFont(10.0, false);
                items(included);
            }
            if (!optional.empty()) {
                c.setFont(10.0, true);
                c.writeLine(0, Translate("strOptional"));
                c.setFont(10.0, false);
                items(optional);
            }
        }
    }
}

}  // namespace tavrel::reports
