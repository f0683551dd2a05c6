// The main controller's view: everything the main window shows, as one state computed from the
// controller (captions, visibility and enabling of every control, the menus).
#include "ui/controllers/main_controller.h"
#include "ui/controllers/main_controller_internal.h"

#include "core/folders.h"
#include "core/translation.h"
#include "core/units.h"
#include "core/version.h"
#include "database/catalogue_source.h"
#include "engine/heat_pump.h"
#include "engine/sepr.h"
#include "engine/unit.h"
#include "engine/valve.h"
#include "refrigerants/trefrigerant.h"
#include "ui/controllers/detail_views.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace tavrel::ui {

using namespace main_detail;

// ---------------------------------------------------------------------------------------------
// The view

std::string MainController::versionText() const {
    // isoDateOf yields "YYYY-MM-DD". Only a 10-character result adds the suffix, taking the month
    // from characters 5 and 6 and the year's last two digits from characters 2 and 3, giving "
    // (MM/YY)".
    std::string date = db::isoDateOf(store_.date());  // YYYY-MM-DD
    std::string monthYear;
    if (date.size() == 10) monthYear = " (" + date.substr(5, 2) + "/" + date.substr(2, 2) + ")";
    // The result is the translated word for version, the program version, then the database number
    // and the month and year.
    return Translate("strVersion") + " " + ProgramVersion() + "  / " + std::to_string(store_.databaseNumber()) + monthYear;
}

std::string MainController::unitsText() const {
    // Any unit system that is not imperial or kcal is named SI. The data notice falls back to
    // English text when no translation exists.
    const char* key = unitSystem_ == kUnitsImperial ? "strImperial" : unitSystem_ == kUnitsKCal ? "strKCAl" : "strSI";
    return StripChar('&', Translate("mnuConfigUnits")) + ": " + Translate(key) + "    " + textOr("strDataChange", "Data subject to change");
}

// Builds a new MainViewState on each call from the controller's fields and changes none of them.
// Controls are reached by name through ctl, and each section sets only the properties it deals
// with.
MainViewState MainController::viewState() const {
    MainViewState v;
    const int mode = productMode_;
    const int u = unitSystem_;
    const TConditions& c = conditions_;
    const bool heatPumps = mode == 7 || mode == 8;
    const bool valves = modeIn(mode, 3, 6);
    const bool trans = transcritical();
    // A refrigerant has glide unless its glide letter is 'N'; with no refrigerant there is no
    // glide.
    const bool glide = refrigerant_ && refrigerant_->glideLetter != 'N';
    const bool listed = !candidates_.empty();
    const bool si = u == kUnitsSI;
    auto& ctl = v.controls;
    // Converts an SI value to display units by its kind and takes the decimals from that kind. The
    // bounds and step are stored as passed, without conversion.
    auto number = [&](const char* name, int kind, double si, double low, double high, double step) {
        Control& e = ctl[name];
        e.value = ConvertToDisplay(kind, u, si);
        e.decimals = decimalsOfKind(kind);
        e.minimum = low;
        e.maximum = high;
        e.step = step;
        return std::ref(e);
    };
    auto show = [&](const char* name, bool visible) { ctl[name].visible = visible; };
    auto enable = [&](const char* name, bool enabled) { ctl[name].enabled = enabled; };

    v.title = title_;

    // ---- refrigerant, supply, speed, glide ----
    {
        Control& r = ctl["boxRefrig"];
        std::vector<std::string> names;
        int index = -1;
        for (std::size_t i = 0; i < refrigerants_.size(); ++i) {
            names.push_back(refrigerants_[i]->name);
            // The index stays -1, with nothing selected, when the chosen refrigerant is not in the
            // list.
            if (refrigerants_[i] == refrigerant_) index = static_cast<int>(i);
        }
        r.items = names;
        r.index = index;
        Control& s = ctl["boxSupply"];
        names.clear();
        index = -1;
        // Only the supplies from suppliesShown are listed, and the index is -1 when the current
        // supply is not among them.
        const auto shown = suppliesShown();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            names.push_back(shown[i]->name);
            if (shown[i] == supply_) index = static_cast<int>(i);
        }
        s.items = names;
        s.index = index;
        s.visible = !valves;
        ctl["rad50Hz"].checked = !sixtyHertz_;
        ctl["rad60Hz"].checked = sixtyHertz_;
        show("rad50Hz", !valves);
        show("rad60Hz", !valves);
        show("lblSupply", !valves);
        ctl["lblRefrig"].text = Translate("lblRefrig");
        ctl["lblSupply"].text = Translate("lblSupply");
        Control& g = ctl["boxGlide"];
        g.items = std::vector<std::string>{Translate("strDewPoint"), Translate("strMidPoint")};
        // A rating point of 'M' selects the mid-point item, and any other value selects dew point.
        g.index = c.ratingPoint == 'M' ? 1 : 0;
        g.visible = glide;
    }
    {
        // The speed edit is shown only for variable-speed models outside capacity mode.
        const bool speedShown = hasVariableSpeed_ && !capacityMode_;
        const bool rpm = speedInRpm_ && hasRpm_;
        double low = 25, high = 70;
        if (hasRpm_) {
            low = rpm ? 1000 : 17;
            high = rpm ? 12000 : 200;
        }
        Control& e = ctl["edRPM"];
        // Speed is kept in Hz, and the rpm display multiplies it by 60: 50 Hz shows as 3000 rpm,
        // and one 60 rpm step is 1 Hz.
        e.value = rpm ? c.speedHz * 60.0 : c.speedHz;
        e.decimals = rpm ? 0 : 1;
        e.minimum = 0;  // values outside the range are typed, then ignored
        e.maximum = 100000;
        e.step = rpm ? 60 : 1;
        e.hint = rpm ? "rpm" : "Hz";
        e.visible = speedShown;
        (void)low;
        (void)high;
        Control& b = ctl["boxRPM"];
        b.items = std::vector<std::string>{"Hz", "rpm"};
        b.index = speedInRpm_ ? 1 : 0;
        // The Hz/rpm chooser appears only when rpm is available; otherwise a fixed Hz label stands
        // beside the edit.
        b.visible = speedShown && hasRpm_;
        show("lblHz", speedShown && !hasRpm_);
        Control& l = ctl["edLoading"];
        l.value = c.loadingPercent;
        l.decimals = 0;
        l.minimum = 0;
        l.maximum = 1000;
        l.step = 1;
        // The loading percentage is shown only for digital models outside capacity mode.
        l.visible = hasDigital_ && !capacityMode_;
        show("lblLoading", hasDigital_ && !capacityMode_);
    }

    // ---- condition inputs ----
    show("panelCompOps", !heatPumps);
    show("panelPumpOps", heatPumps);
    {
        // Evaporating: by temperature or pressure; mode 1 at the mid point of a blend by temperature only.
        const bool evapLocked = mode == 1 && glide && c.ratingPoint == 'M';
        Control& box = ctl["boxEvap"];
        box.items = std::vector<std::string>{labelWithUnit(Translate("strEvapTemp"), 9, u),
                                             labelWithUnit(Translate("strEvapPress"), 21, u)};
        box.index = c.evapAsPressure ? 1 : 0;
        // When locked, the chooser is hidden and a fixed temperature caption takes its place.
        box.visible = !evapLocked;
        ctl["lblEvap"].text = labelWithUnit(Translate("strEvapTemp"), 9, u);
        show("lblEvap", evapLocked);
        // Kind 9 goes with the temperature captions and kind 21 with the pressure captions, and
        // the edit holds whichever value the chooser selects.
        if (c.evapAsPressure)
            number("edEvap", 21, c.evapPressure, 0, 3000, 0.1);
        else
            number("edEvap", 9, c.evapTemp, -300, 1000, 1);
        ctl["edEvap"].red = pointProblem_.side == PointSide::Evaporating;
    }
    {
        Control& box = ctl["boxCond"];
        box.items = std::vector<std::string>{labelWithUnit(Translate("strCondensTemp"), 9, u),
                                             labelWithUnit(Translate("strCondPress"), 21, u)};
        box.index = c.condAsPressure ? 1 : 0;
        // In mode 1 the condensing chooser is hidden and the edit holds the ambient temperature; a
        // transcritical point also hides the chooser.
        box.visible = mode != 1 && !trans;
        if (mode == 1)
            number("edCond", 9, c.ambientTemp, -300, 1000, 1);
        else if (c.condAsPressure)
            number("edCond", 21, c.condPressure, 0, 3000, 0.5);
        else
            number("edCond", 9, c.condTemp, -300, 1000, 1);
        const Trefrigerant* r = refrigerant_ ? refrigerant_->properties.get() : nullptr;
        // Marked red in mode 0 or 2 when pressure entry is used, the refrigerant has an upper
        // limit and the condensing temperature is above it. It is also red when the point problem
        // is on the condensing side.
        ctl["edCond"].red = ((mode == 0 || mode == 2) && c.condAsPressure && r && r->hasUpperLimit() && r->AboveUpperLimit(c.condTemp)) ||
                            pointProblem_.side == PointSide::Condensing;
    }
    {
        Control& box = ctl["boxSGR"];
        box.items = std::vector<std::string>{labelWithUnit(Translate("lblSuctGasRet"), 9, u),
                                             labelWithUnit(Translate("lblSuperheat"), 41, u)};
        // Item 0 is return-gas temperature and item 1 is superheat, and the edit follows the same
        // choice.
        box.index = c.useReturnGas ? 0 : 1;
        box.visible = modeIn(mode, 0, 2);
        if (c.useReturnGas)
            number("edSGR", 9, c.returnGasTemp, -300, 1000, 1);
        else
            number("edSGR", 41, c.superheat, -100, 300, 1);
        show("edSGR", modeIn(mode, 0, 2));
    }
    {
        Control& box = ctl["boxUseAll"];
        box.items = std::vector<std::string>{Translate("strUsefulSH") + " 100%", labelWithUnit(Translate("strUsefulSH"), 41, u)};
        box.index = c.useAll ? 0 : 1;
        box.visible = mode == 0 || mode == 1;
        number("edUseSH", 41, c.usefulSuperheat, 0, 300, 1);
        // The useful-superheat edit is hidden when the 100% item is chosen.
        show("edUseSH", (mode == 0 || mode == 1) && !c.useAll);
    }
    {
        Control& box = ctl["boxLiq"];
        box.items = std::vector<std::string>{labelWithUnit(Translate(valves ? "strTotSubcool" : "lblSubcool"), 41, u),
                                             labelWithUnit(Translate("strLiquidTemp"), 9, u)};
        // A transcritical point forces the liquid-temperature item, and the edit then holds the
        // gas cooler outlet temperature.
        box.index = (c.liquidAsTemp || trans) ? 1 : 0;
        box.visible = mode != 1 && !trans;
        if (trans)
            number("edLiq", 9, c.gasCoolerOutletTemp, -300, 1000, 1);
        else if (c.liquidAsTemp)
            number("edLiq", 9, c.liquidTemp, -300, 1000, 1);
        else
            number("edLiq", 41, c.subcooling, -100, 300, 1);
        show("edLiq", mode != 1);
        // Red when subcooling is negative and the point is not transcritical, whichever way the
        // liquid is entered.
        ctl["edLiq"].red = !(c.subcooling >= 0.0 || trans);
        ctl["lblCoolGas"].text = labelWithUnit(Translate("lblCoolGas"), 9, u);
        show("lblCoolGas", mode == 0 && trans);
    }
    {
        // The caption beside the extra input: ambient (mode 1), the valves' pressure drop or
        // required capacity, the discharge pressure of a transcritical point.
        std::string ambient;
        // Later assignments replace earlier ones, so each mode ends with one caption; mode 0's
        // caption names the discharge pressure.
        if (mode == 1 || mode == 2) ambient = labelWithUnit(Translate("strAmbtemp"), 9, u);
        if (mode == 4) ambient = labelWithUnit(Translate("strReqCap"), 1, u);
        if (mode == 3) ambient = labelWithUnit(Translate("lblSysPD"), 21, u);
        if (mode == 5 || mode == 6) ambient = labelWithUnit(Translate("lblDiffPress"), 21, u);
        if (mode == 0) ambient = " " + Translate("strDiscPress") + " " + UnitLabel(21, u);
        ctl["lblAmbient"].text = ambient;
        // The caption is shown only in modes 1, 3, 4 and 5, or in mode 0 at a transcritical point.
        show("lblAmbient", mode == 1 || mode == 3 || mode == 4 || mode == 5 || (mode == 0 && trans));
        // The edit holds the system pressure drop in mode 3, the required capacity in mode 4 and
        // the component pressure drop otherwise. It is shown only for modes 3 to 5.
        if (mode == 3)
            number("edPressDrop", 21, c.valveSystemDrop, 0, 3000, 0.1);
        else if (mode == 4)
            number("edPressDrop", 1, c.capacity, 0, 100000, 1);
        else
            number("edPressDrop", 21, c.valveComponentDrop, 0, 3000, 0.01);
        show("edPressDrop", modeIn(mode, 3, 5));
    }
    {
        const auto presetHint = [&](PresetButton b) {
            // The hint depends on the button, the mode, the ISO/ARI choice and the refrigerant
            // number, which is 0 without a refrigerant. textOr falls back to the given text.
            const PresetHint h = PresetHintFor(b, mode, en_, refrigerant_ ? refrigerant_->number : 0);
            return textOr(h.key, h.text);
        };
        const std::pair<const char*, PresetButton> presets[] = {
            {"btnLT", PresetButton::LT}, {"btnMT", PresetButton::MT}, {"btnHT", PresetButton::HT}};
        for (auto [name, button] : presets) {
            Control& b = ctl[name];
            // A preset button shows as pressed only when pressed_ names it, so at most one is
            // checked.
            b.checked = pressed_ == button;
            b.hint = presetHint(button);
            b.visible = !heatPumps;
        }
        ctl["radISO"].checked = en_;
        ctl["radARI"].checked = !en_;
        const bool standards = mode == 0 || mode == 3 || mode == 4 || mode == 5;
        show("radISO", standards);
        show("radARI", standards);
        Control& cert = ctl["btnCert"];
        // Certification shows only in modes 0 and 1, for a certified model at a certified point.
        cert.visible = (mode == 0 || mode == 1) && current_ && current_->IsCertified() && pointIsCertified();
        cert.checked = pressed_ == PresetButton::Certified;
        Control& nominal = ctl["btnNomCapCond"];
        nominal.visible = mode == 3;
        nominal.checked = pressed_ == PresetButton::ValveNominal;
        nominal.hint = textOr("lblNomRating", "Nominal Rating Conditions");
        // The advanced conditions window comes later: the button is shown but not yet usable.
        show("btnAdvanced", mode == 0 || (mode == 2 && current_ && current_->HasVapourInjection()));
        enable("btnAdvanced", true);
    }
    {
        ctl["lblWaterOut"].text = labelWithUnit(Translate("strWaterOut"), 9, u);
        ctl["lblBrineInlet"].text = labelWithUnit(Translate(mode == 8 ? "strAirOn" : "strBrineInlet"), 9, u);
        number("edInlet", 9, c.hpSourceInTemp, -300, 1000, 1);
        number("edWaterOut", 9, c.hpWaterOutTemp, -300, 1000, 1);
        const PresetButton hp[] = {PresetButton::HP1, PresetButton::HP2, PresetButton::HP3, PresetButton::HP4};
        const char* names[] = {"btnHP1", "btnHP2", "btnHP3", "btnHP4"};
        for (int i = 0; i < 4; ++i) {
            Control& b = ctl[names[i]];
            b.checked = pressed_ == hp[i];
            // The heat-pump presets get refrigerant number 0 for their hints.
            const PresetHint h = PresetHintFor(hp[i], mode, en_, 0);
            b.hint = textOr(h.key, h.text);
        }
        // Superheat and subcooling labels are filled only when the model's entry is a heat-pump
        // entry, each with two decimals; otherwise they are empty.
        const db::HeatPumpEntry* heatPump = current_ ? dynamic_cast<const db::HeatPumpEntry*>(current_->entry()) : nullptr;
        ctl["lblHPsuperheat"].text = heatPump ? labelWithUnit(Translate("lblSuperheat"), 41, u) + ": " +
                                                    fmt::format("{:.2f}", ConvertToDisplay(41, u, heatPump->record.superheat))
                                              : std::string();
        ctl["lblHPsubcool"].text = heatPump ? labelWithUnit(Translate("lblSubcool"), 41, u) + ": " +
                                                  fmt::format("{:.2f}", ConvertToDisplay(41, u, heatPump->record.subcooling))
                                            : std::string();
        show("pnlHP", heatPumps);
    }
    {
        show("grpLosses", mode == 0 && c.advanced);
        // Each loss is converted with kind 41, the kind used for superheat, and shown with one
        // decimal and its unit label.
        auto loss = [&](double k) { return fmt::format("{:3.1f} {}", ConvertToDisplay(41, u, k), UnitLabel(41, u)); };
        ctl["lblSuctLoss"].text = Translate("strSuctionLinePD") + ": " + loss(c.suctionLineDrop);
        ctl["lblDiscLoss"].text = Translate("strDischargeLinePD") + ": " + loss(c.dischargeLineDrop);
        ctl["lblLiqRise"].text = Translate("strLLTR") + ": " + loss(c.liquidLineRise);
        // network_ fills its own controls, and they are active only in mode 1 with network mode
        // on.
        network_.fill(ctl, u, mode == 1 && networkMode_);
    }

    // ---- selection ----
    {
        Control& cap = ctl["edCap"];
        if (mode == 4) {
            // In mode 4 the edit holds the minimum pressure difference, and unlike the number
            // helper its bounds and step are converted too. In SI that is 0.05 to 0.75 in steps of
            // 0.01.
            cap.value = ConvertToDisplay(15, u, c.valveMinDiff);
            cap.minimum = ConvertToDisplay(15, u, 0.05);
            cap.maximum = ConvertToDisplay(15, u, 0.75);
            cap.step = ConvertToDisplay(15, u, 0.01);
            cap.decimals = u == kUnitsImperial ? 2 : 2;
        } else {
            cap.value = ConvertToDisplay(1, u, c.capacity);
            cap.minimum = 0;
            cap.maximum = 1000;
            cap.step = 1;
            cap.decimals = 2;
        }
        // The capacity edit is usable only in capacity mode with a non-empty list.
        cap.enabled = capacityMode_ && listed;
        ctl["lblCapunits"].text = mode == 4 ? UnitLabel(15, u) : UnitLabel(1, u);
        const char* capKey = "strReqCap";
        // Later tests win: mode 4 asks for a pressure difference, advanced mode 0 for evaporator
        // capacity, mode 2 and heat pumps for heating capacity, and the rest for plain capacity.
        if (mode == 2 || heatPumps) capKey = "strReqHeatCap";
        if (mode == 0 && c.advanced) capKey = "strReqEvapCap";
        if (mode == 4) capKey = "strReqDiffP";
        Control& radCap = ctl["radCapacity"];
        radCap.checked = capacityMode_;
        radCap.enabled = listed;
        radCap.hint = Translate(capKey);
        radCap.text = Translate(capKey);
        Control& radMan = ctl["radManual"];
        radMan.checked = !capacityMode_;
        radMan.enabled = listed;
        radMan.text = Translate("strManSelect");
        Control& select = ctl["boxSelect"];
        std::vector<std::string> names;
        int index = -1;
        for (std::size_t i = 0; i < candidates_.size(); ++i) {
            names.push_back(candidates_[i]->name());
            // The index stays -1 when no model is chosen or it is not a candidate.
            if (candidates_[i] == current_) index = static_cast<int>(i);
        }
        select.items = names;
        select.index = index;
        // The manual chooser is hidden in capacity mode, where the capacity edit picks the model.
        select.visible = listed && !capacityMode_;
        Control& range = ctl["rangeBox"];
        range.items = std::vector<std::string>{Translate("litAllModels"), Translate("litLTonly"), Translate("litMTonly"),
                                               Translate("litBothLTMT")};
        range.index = rangeIndex_;
        range.visible = rangeBoxVisible();
        range.hint = Translate("hntRangeBox");
        ctl["chkSEPR"].checked = erpOnly_;
        show("chkSEPR", mode == 1);
        // The study and dialog buttons.
        show("btnPack", mode == 0 || mode == 2);
        show("btnNetwork", mode == 1 && networkMode_);
        show("btnSCOP", heatPumps);
        show("btnRunCost", !valves);
        show("btnComponents", modeIn(mode, 0, 2) || heatPumps);
        show("btnEditHP", heatPumps);
        // The seasonal study of the model (the heat-pump editor for a heat-pump compressor):
        // with a model, in SI units, at a point that is not transcritical.
        enable("btnRunCost", current_ != nullptr && u == kUnitsSI && !trans && (modeIn(mode, 0, 2) || heatPumps));
        enable("btnEditHP", heatPumps);
        enable("btnPack", packAvailable());
        enable("btnNetwork", networkAvailable());
        enable("btnComponents", componentsAvailable());
        enable("btnSCOP", scopAvailable());
    }

    // ---- model panel ----
    {
        Control& model = ctl["lblModel"];
        model.text = current_ ? current_->name() : Translate("strNotSelected");
        const char* kindKey = "strCompressor";
        if (mode == 1) kindKey = "strCondUnit";
        if (mode == 3 || mode == 4) kindKey = "strValve";
        if (mode == 5 || mode == 6) kindKey = "strComponent";
        if (heatPumps) kindKey = "strHeatPump";
        model.hint = Translate(kindKey);
        // Network units say whether they are a master or a slave unit.
        std::string network;
        if (mode == 1 && networkMode_ && current_) {
            for (const auto& set : store_.networkSets) {
                for (std::size_t i = 0; i < set->units.size(); ++i) {
                    // Units at positions 0 and 1 of a network set count as master and later ones
                    // as slave. If the model appears in several sets, the last match decides.
                    if (set->units[i] && set->units[i] == current_->entry()) network = Translate(i < 2 ? "strMaster" : "strSlave");
                }
            }
        }
        ctl["lblNetModel"].text = network;
        ctl["lblNetModel"].bold = network_.isMember(current_);  // a unit of the chosen network
        long position = -1;
        long count = static_cast<long>(candidates_.size());
        // With a comparison list, browsing follows its marked row and row count; otherwise it
        // follows the model's place in candidates_. Position -1 disables both buttons. Of five
        // rows, row 0 disables previous and row 4 disables next.
        if (!compare_.empty()) {
            position = compare_.list().markedPosition();
            count = compare_.list().rowCount();
        } else if (current_) {
            auto it = std::find(candidates_.begin(), candidates_.end(), current_);
            if (it != candidates_.end()) position = it - candidates_.begin();
        }
        Control& prev = ctl["btnPrevModel"];
        prev.enabled = !browsingLocked_ && position > 0;
        Control& next = ctl["btnNextModel"];
        next.enabled = !browsingLocked_ && position >= 0 && position + 1 < count;
        // A browse hint, when set, replaces the hints of both buttons.
        if (!browseHint_.empty()) {
            prev.hint = browseHint_;
            next.hint = browseHint_;
        }
    }

    // ---- family lists ----
    {
        const auto& definitions = FamilyBoxDefinitions();
        // Boxes and sections follow FamilyBoxDefinitions, and lists_.boxes is indexed with the
        // same box and section numbers.
        for (std::size_t b = 0; b < definitions.size(); ++b) {
            FamilyBoxView box;
            box.name = definitions[b].name;
            for (std::size_t s = 0; s < definitions[b].sections.size(); ++s) {
                FamilySectionView section;
                section.caption = textOr(definitions[b].sections[s].key, definitions[b].sections[s].caption);
                for (const FamilyItem& item : lists_.boxes[b][s]) {
                    section.items.push_back({item.name(), item.checked});
                    // A section turns blue as soon as any of its items is ticked.
                    section.blue = section.blue || item.checked;
                }
                box.sections.push_back(std::move(section));
            }
            v.familyBoxes.push_back(std::move(box));
        }
        v.familyPage = familyPage_;
    }

    // ---- result tabs ----
    {
        for (int i = 0; i < kTabCount; ++i) {
            // Each tab starts visible, and later tests override earlier ones for the same index.
            bool visible = true;
            if (i == kTabEnvelope) visible = !valves;
            if (i == kTabDrawing || i == 8 || i == 9) visible = modeIn(mode, 0, 2);
            if (i == 6 || i == 7) visible = modeIn(mode, 0, 6);
            v.tabs.push_back({kTabs[i].name, visible, textOr(kTabs[i].key, kTabs[i].name)});
        }
        // A hidden active tab falls back to the first tab.
        v.activeTab = v.tabs[static_cast<std::size_t>(activeTab_)].visible ? activeTab_ : 0;
        ctl["lblTablePending"].text = "The performance table is shown here in a later version.";
        ctl["lblEnvelopePending"].text = "The envelope chart is shown here in a later version.";
        ctl["lblComparePending"].text = "The selection list is shown here in a later version.";
    }
    if (current_) {
        SummaryContext context;
        context.conditions = c;
        context.productMode = mode;
        context.unitSystem = u;
        context.status = statusOf(current_);
        context.transcritical = trans;
        context.midPoint = glide && c.ratingPoint == 'M';
        context.invalidPoint = pointProblem_.text;
        // Condensing is reported as pressure at a transcritical point, or when the condensing side
        // has the problem and pressure entry is used.
        context.condensingAsPressure = trans || (pointProblem_.side == PointSide::Condensing && c.condAsPressure);
        context.seprLow = seprLow_;
        context.seprMedium = seprMedium_;
        // The summary rows are built from the rated current model.
        v.summary = SummaryRows(*ratedCurrent(), context);
        show("detsGrid", true);
        show("lblError01", false);
        if (modeIn(mode, 0, 6)) {
            v.techData = TechDataRows(store_, *current_, mode);
            v.accessories = AccessoryRows(store_, *current_, mode);
        }
        if (modeIn(mode, 0, 2)) v.motorCodes = MotorCodeRows(store_, *current_);
        // One row or none counts as no technical data, and the placeholder label is shown instead.
        show("techGrid", v.techData.size() > 1);
        show("lblNoTechData", v.techData.size() <= 1);
        show("lblError07", false);
        show("accsGrid", !v.accessories.empty());
        show("lblNoAccs", v.accessories.empty());
        show("lblError08", false);
        show("gridMotorCode", true);
    } else {
        show("detsGrid", false);
        show("lblError01", true);
        show("techGrid", false);
        show("lblNoTechData", false);
        show("lblError07", true);
        show("accsGrid", false);
        show("lblNoAccs", false);
        show("lblError08", true);
        show("gridMotorCode", false);
    }
    // All four error labels get the "not selected" text every time; their visibility, set above
    // and below, decides which appear.
    for (const char* name : {"lblError01", "lblError04", "lblError07", "lblError08"}) ctl[name].text = Translate("strNotSelected");
    ctl["lblNoTechData"].text = textOr("lblNoTechData", "No technical data available");
    ctl["lblNoAccs"].text = textOr("lblNoAccs", "No accessories listed for this model");
    ctl["lblSEPRmsg"].text = Translate("strSEPRmsg");
    // The SEPR message shows when either the low or the medium temperature SEPR was rated.
    show("lblSEPRmsg", seprLow_.rated || seprMedium_.rated);

    // ---- drawing ----
    {
        const DrawingLookup drawing = FindDrawing(store_, current_, mode);
        const bool ready = drawing.state == DrawingState::Ready;
        // The NoModel state shows the not-selected label on the drawing tab.
        show("lblError04", drawing.state == DrawingState::NoModel);
        show("viewer", ready);
        show("btnPrint", ready);
        show("btnSaveDrawing", ready);
        show("btnVwDrawWeb", false);
        // The download button needs only a model, whatever the drawing state.
        show("btnDwnldDraw", current_ != nullptr);
        show("btn3Ddraw", ready);
        Control& error = ctl["lblDrawerror"];
        // Missing and NoDrawing both show the error label, with different text; only Missing adds
        // the download note.
        error.visible = drawing.state == DrawingState::Missing || drawing.state == DrawingState::NoDrawing;
        error.text = drawing.state == DrawingState::Missing ? Translate("strDrawingMissing") : Translate("strNoDrawings");
        show("lblDrawDownload", drawing.state == DrawingState::Missing);
        ctl["lblDrawDownload"].text = textOr("lblDrawDownload", "All drawings can be downloaded from the web site.");
        // The drawing path is passed only when the drawing is ready, and is empty otherwise.
        v.drawingPath = ready ? drawing.path : std::string();
    }

    // ---- notes ----
    v.notesHtml = notesHtml_;
    v.notesFolder = notesFolder_;

    // ---- status bar ----
    v.statusVersion = versionText();
    v.statusText = statusText_;
    v.statusUnits = unitsText();
    // The status text is always drawn in red.
    ctl["Status"].red = true;

    // ---- menus ----
    {
        auto menu = [&](const char* name, bool visible, bool enabled) {
            Control& m = ctl[name];
            m.visible = visible;
            m.enabled = enabled;
        };
        for (const char* name : {"mnuFileNew", "mnuFileLoad", "mnuFileSave", "mnuFileSaveas", "mnuFileExit", "mnuViewProject",
                                 "mnuTavrel8", "mnuWebSite", "mnuDownload", "mnuHelpHelp", "mnuConfigTables", "mnuConfigUser",
                                 "mnuConfigLang", "mnuconfigcurrency", "mnuHelpAbout", "mnuDisclaimer"})
            menu(name, true, true);
        // Refrigerant properties are enabled whenever a refrigerant is chosen.
        menu("mnuViewRefProp", true, refrigerant_ != nullptr);
        // The charge of the selection: compressors, condensing units and heat pumps.
        menu("mnuViewCharge", !valves, !valves && (current_ != nullptr || refrigerant_ != nullptr));
        // The heat-pump file and editor, and the tools that depend on the list.
        for (const char* name : {"mnuOpenHPfile", "mnuSaveHPfile", "mnuSaveHPfileAs", "mnuHeatPump"}) menu(name, true, true);
        menu("mnuViewPack", true, packAvailable());
        menu("mnuCustFam", customFamiliesAvailable(), customFamiliesAvailable());
        for (const char* name : {"mnuPolynomials", "mnuISO", "mnuARI"}) menu(name, true, polynomialsAvailable());
        menu("mnuComponents", true, componentsAvailable());
        menu("mnuHelpContext", false, true);
        menu("mnuShowAllHeat", false, false);
        show("mnuViewSeasEff", mode == 0 || mode == 1 || heatPumps);
        // Seasonal efficiency is enabled when either the compressor study or the heat-pump season
        // is available.
        enable("mnuViewSeasEff", seasonalStudyAvailable() || hpSeasonAvailable());
        show("mnuSCOP", heatPumps);
        enable("mnuSCOP", scopAvailable());
        // IPLV is hidden for heat pumps and enabled only under the IPLV conditions.
        show("mnuIPLV", !heatPumps);
        enable("mnuIPLV", iplvAvailable());
        show("mnuHeatPump", mode == 2 || heatPumps);
        show("mnuNetwork", mode == 1 && networkMode_);
        enable("mnuNetwork", networkAvailable());
        enable("mnuTools", !valves);
        ctl["mnuConfigUnitsSI"].checked = u == kUnitsSI;
        ctl["mnuConfigUnitsImperial"].checked = u == kUnitsImperial;
        ctl["mnuConfigUnitsKCal"].checked = u == kUnitsKCal;
        (void)si;
    }
    // The help context is taken last, after all controls are set.
    v.helpContext = helpContext();
    return v;
}

}  // namespace tavrel::ui
