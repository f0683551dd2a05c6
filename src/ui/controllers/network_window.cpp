#include "ui/controllers/network_window.h"

#include "core/translation.h"
#include "core/units.h"
#include "database/data_store.h"
#include "engine/unit.h"
#include "studies/network_report.h"
#include "studies/refrigerant_charge.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace tavrel::ui {

namespace {

std::string trimmed(const std::string& text) {
    std::size_t a = 0, b = text.size();
    while (a < b && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1]))) --b;
    return text.substr(a, b - a);
}

}  // namespace

NetworkWindowController::NetworkWindowController(NetworkServices& services) : services_(services) {}

void NetworkWindowController::open(const NetworkOpenInputs& inputs) {
    open_ = inputs;
    record_ = inputs.conditions;
    required_ = record_.totalNetCapacity;
    baseLoad_ = record_.baseLoad;
    baseLoadOn_ = record_.useBase;
    kind_ = NetworkKindOf(record_.netKind);
    steps_ = std::clamp(static_cast<int>(record_.capacitySteps), 2, 8);
    units_ = std::clamp(static_cast<int>(record_.numNetUnits), 2, 4);
    search();
}

void NetworkWindowController::setRequired(double v) {
    required_ = std::max(0.0, ConvertFromDisplay(1, open_.unitSystem, v));
    search();
}
void NetworkWindowController::setBaseLoad(double v) {
    baseLoad_ = std::max(0.0, ConvertFromDisplay(1, open_.unitSystem, v));
    search();
}
void NetworkWindowController::setBaseLoadOn(bool on) {
    baseLoadOn_ = on;
    search();
}
void NetworkWindowController::setKind(NetworkKind kind) {
    kind_ = kind;
    search();
}
void NetworkWindowController::setSteps(int steps) {
    steps_ = std::clamp(steps, 2, 8);
    search();
}
void NetworkWindowController::setUnits(int units) {
    units_ = std::clamp(units, 2, 4);
    search();
}
void NetworkWindowController::setRange(int index) {
    range_ = std::clamp(index, 0, 3);
    search();
}
void NetworkWindowController::setTitle(const std::string& text) { title_ = text; }

void NetworkWindowController::chooseRow(int row) {
    if (row >= 0 && row < static_cast<int>(result_.rows.size())) chosen_ = row;
}

const TnetPack* NetworkWindowController::chosen() const {
    return chosen_ >= 0 && chosen_ < static_cast<int>(result_.rows.size()) ? &result_.rows[static_cast<std::size_t>(chosen_)] : nullptr;
}

NetworkSearchInput NetworkWindowController::searchInput() const {
    NetworkSearchInput in;
    in.sets = open_.sets;
    in.refrigerantNumber = open_.refrigerant ? open_.refrigerant->number : 0;
    in.supplyCode = open_.supply ? open_.supply->code : 0;
    in.conditions = record_;
    in.required = required_;
    in.baseLoad = baseLoadOn_ ? baseLoad_ : 0.0;
    in.kind = kind_;
    in.steps = steps_;
    in.units = units_;
    in.rangeIndex = range_;
    return in;
}

void NetworkWindowController::search() {
    record_.totalNetCapacity = static_cast<float>(required_);
    record_.netKind = static_cast<int>(kind_);
    if (kind_ == NetworkKind::Steps) record_.capacitySteps = steps_;
    if (kind_ == NetworkKind::Units) record_.numNetUnits = units_;
    result_ = SearchNetworks(searchInput());
    chosen_ = result_.chosen;
}

std::optional<NetworkHandOver> NetworkWindowController::ok() {
    record_.totalNetCapacity = static_cast<float>(required_);
    record_.baseLoad = static_cast<float>(baseLoad_);
    record_.capacitySteps = steps_;
    record_.numNetUnits = units_;
    record_.netKind = static_cast<int>(kind_);
    record_.useBase = baseLoadOn_;
    const TnetPack* p = chosen();
    if (p == nullptr || p->masterUnit() == nullptr || p->slaveUnit() == nullptr) return std::nullopt;
    NetworkHandOver h;
    h.master = p->masterUnit();
    h.slave = p->slaveUnit();
    h.slaves = p->slaves;
    h.conditions = record_;
    return h;
}

NetworkReportInput NetworkWindowController::reportInput() const {
    NetworkReportInput in;
    const TnetPack* p = chosen();
    if (p == nullptr) return in;
    in.master = p->masterUnit();
    in.slave = p->slaveUnit();
    in.slaves = p->slaves;
    in.productMode = 1;
    in.unitSystem = open_.unitSystem;
    in.conditions = record_;
    in.masterStep = p->masterStep;
    const std::string t = trimmed(title_);
    in.title = t.empty() ? "*" : t;
    in.steps = p->steps;
    in.rangeBits = p->rangeBits;
    in.refrigerant = open_.refrigerant ? open_.refrigerant->name : std::string();
    in.supply = open_.supply ? open_.supply->name : std::string();
    return in;
}

void NetworkWindowController::output(NetworkOutput output) {
    if (chosen() == nullptr) return;
    const NetworkReportInput in = reportInput();
    std::optional<std::string> file;
    if (output == NetworkOutput::Spreadsheet) {
        const auto chosen = services_.saveWorkbookOrTextPath(in.title);
        if (!chosen) return;
        std::string error;
        const bool written = chosen->second == SpreadsheetChoice::Workbook
                                 ? WriteWorkbook(NetworkWorkbook(BuildNetworkReport(in), ReportDateToday()), chosen->first, &error)
                                 : WriteNetworkSpreadsheet(chosen->first, BuildNetworkReport(in), ReportDateToday(), &error);
        if (!written) services_.showError(error);
        return;
    }
    if (!services_.reportComposerAvailable()) return;
    if (output == NetworkOutput::Printer) {
        if (!services_.choosePrinter()) return;
        file = std::string();
    } else {
        file = services_.saveReportPath(output, in.title + ".pdf");
        if (!file) return;
    }
    std::string error;
    const int route = output == NetworkOutput::Printer ? 0 : 1;
    if (services_.composeNetworkReport(BuildNetworkReport(in), route, *file, &error) < 0) services_.showError(error);
}

void NetworkWindowController::runningCost() {
    const TnetPack* p = chosen();
    if (p == nullptr || open_.unitSystem != kUnitsSI) return;
    Tunit* master = p->masterSet->units[kMasterForMany];
    Tunit* slave = p->slaveSet->units[kSlaveForMany];
    if (master == nullptr || slave == nullptr) return;
    services_.showNetworkRunningCost(master, slave, p->slaves, open_.unitSystem, record_);
}

NetworkViewState NetworkWindowController::viewState() const {
    NetworkViewState v;
    const int u = open_.unitSystem;
    const TConditions& c = record_;
    const std::string caption = Translate("frmNetwork");
    v.caption = caption.empty() ? "Network Condensing Units" : caption;
    auto& ctl = v.controls;
    auto text = [&](const char* name, std::string t) { ctl[name].text = std::move(t); };
    auto show = [&](const char* name, bool on) { ctl[name].visible = on; };
    auto enable = [&](const char* name, bool on) { ctl[name].enabled = on; };

    // ---- header ----
    text("lblEvapAmb", fmt::format("{:.1f} / {:.1f} {}", ConvertToDisplay(9, u, c.evapTemp), ConvertToDisplay(9, u, c.ambientTemp),
                                   UnitLabel(9, u)));
    text("lblRefrig", open_.refrigerant ? open_.refrigerant->name : std::string());
    text("lblSuction", c.useReturnGas ? fmt::format("{:.1f}  {}", ConvertToDisplay(9, u, c.returnGasTemp), UnitLabel(9, u))
                                      : fmt::format("{:.1f}  {}", ConvertToDisplay(41, u, c.superheat), UnitLabel(41, u)));
    text("lblUseful", c.useAll ? std::string() : fmt::format("{:.1f}  {}", ConvertToDisplay(41, u, c.usefulSuperheat), UnitLabel(41, u)));
    show("imgUseful", !c.useAll);
    show("lblUseful", !c.useAll);

    // ---- inputs ----
    const std::string capUnit = UnitLabel(1, u);
    Control& req = ctl["edtTotalReq"];
    req.value = ConvertToDisplay(1, u, required_);
    req.minimum = 0;
    req.maximum = ConvertToDisplay(1, u, 10000);
    req.decimals = 2;
    text("lblTotalReq", Translate("lblTotalReq") + " " + capUnit);
    const bool modulated = kind_ == NetworkKind::Modulated;
    Control& base = ctl["edtBaseLoad"];
    base.value = ConvertToDisplay(1, u, baseLoad_);
    base.minimum = 0;
    base.maximum = ConvertToDisplay(1, u, 10000);
    base.decimals = 2;
    base.enabled = baseLoadOn_ && !modulated;
    Control& chk = ctl["chkBaseLoad"];
    chk.checked = baseLoadOn_;
    chk.enabled = !modulated;
    chk.text = Translate("chkBaseLoad") + " " + capUnit;
    ctl["radSteps"].checked = kind_ == NetworkKind::Steps;
    ctl["radModels"].checked = kind_ == NetworkKind::Units;
    ctl["radModulated"].checked = modulated;
    text("radSteps", Translate("radSteps"));
    text("radModels", Translate("radModels"));
    text("radModulated", Translate("radModulated"));
    Control& steps = ctl["boxSteps"];
    steps.items = std::vector<std::string>{"2", "3", "4", "5", "6", "7", "8"};
    steps.index = steps_ - 2;
    steps.enabled = kind_ == NetworkKind::Steps;
    Control& units = ctl["boxModels"];
    units.items = std::vector<std::string>{"2", "3", "4"};
    units.index = units_ - 2;
    units.enabled = kind_ == NetworkKind::Units;
    Control& range = ctl["rangeBox"];
    range.items = std::vector<std::string>{Translate("litAllModels"), Translate("litLTonly"), Translate("litMTonly"), Translate("litBothLTMT")};
    range.index = range_;
    ctl["edtTitle"].text = title_;
    text("lblNetTitle", Translate("lblNetTitle"));
    // The network's charge: its CO2 equivalent in the network's refrigerant.
    ctl["edtCharge"].text = charge_;
    text("lblCharge", Translate("lblCharge"));
    text("lblChargeCo2e", ChargeFieldText(open_.refrigerant ? open_.refrigerant->name : std::string(), charge_));

    // ---- grid ----
    v.headings[0] = {Translate("strMaster"), Translate("litCapacity"), Translate("strBaseCap"), Translate("strSlave"), Translate("litCapacity"),
                     Translate("strSlave"),  Translate("strTotal"),    Translate("strSteps"),   Translate("strAppRange")};
    v.headings[1] = {"", capUnit, capUnit, "", capUnit, Translate("strQty"), capUnit, "", ""};
    auto cap = [u](double kw) { return fmt::format("{:.2f}", ConvertToDisplay(1, u, kw)); };
    for (std::size_t i = 0; i < result_.rows.size(); ++i) {
        const TnetPack& p = result_.rows[i];
        NetworkGridRow row;
        row.cells = {p.masterName, cap(p.masterCapacity), cap(p.masterStep), p.slaveName, cap(p.slaveCapacity), std::to_string(p.slaves),
                     cap(p.total), p.steps == 0 ? Translate("strModulated") : std::to_string(p.steps), NetworkRangeText(p.rangeBits)};
        row.outsideBaseLoad = p.outsideBaseLoad;
        row.colour = static_cast<int>(i) == chosen_ ? NetworkRowColour::Chosen
                     : p.outsideBaseLoad           ? NetworkRowColour::OutsideBaseLoad
                                                   : NetworkRowColour::Plain;
        v.rows.push_back(std::move(row));
    }
    v.chosenRow = chosen_;

    // ---- the chosen network ----
    const TnetPack* p = chosen();
    for (const char* name : {"lblMasterNet", "lblSlaveNet", "lblTotalNet", "imgNetwork"}) show(name, p != nullptr);
    show("lblNoNetwork", p == nullptr);
    text("lblNoNetwork", Translate("lblNoNetwork"));
    show("lblLoadError", p != nullptr && p->outsideBaseLoad);
    text("lblLoadError", Translate("lblLoadError"));
    if (p != nullptr) {
        const Tunit* m = p->masterUnit();
        const Tunit* s = p->slaveUnit();
        text("lblMasterNet", "1 x " + (m ? m->name() : p->masterName));
        text("lblSlaveNet", std::to_string(p->slaves) + " x " + (s ? s->name() : p->slaveName));
        text("lblTotalNet", fmt::format("{:.2f} {}", ConvertToDisplay(1, u, p->total), capUnit));
        ctl["lblMasterNet"].hint = Translate("hntChosen");
        ctl["lblSlaveNet"].hint = Translate("hntChosen");
        static const char* pictures[] = {"NETWORK2", "NETWORK3", "NETWORK4"};
        static const char* hints[] = {"hnt2units", "hnt3units", "hnt4units"};
        const int k = std::clamp(p->slaves, 1, 3) - 1;
        v.picture = pictures[k];
        v.pictureHint = Translate(hints[k]);
        v.blueUnits = p->outsideBaseLoad;
    }

    // ---- buttons ----
    const bool any = p != nullptr;
    enable("btnExcel", any);
    enable("btnPrinter", any && services_.reportComposerAvailable());
    enable("btnPDF", any && services_.reportComposerAvailable());
    ctl["btnPrinter"].hint = Translate("radPRN");
    ctl["btnPDF"].hint = Translate("radPDF");
    enable("btnRunCost", any && u == kUnitsSI);
    return v;
}

}  // namespace tavrel::ui
