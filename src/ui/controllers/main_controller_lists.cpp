// The main controller: the family lists, their pages and ticks, the result tabs and the advanced
// conditions.
#include "ui/controllers/main_controller.h"
#include "ui/controllers/main_controller_internal.h"

#include "ui/controllers/operating_point.h"
#include "ui/controllers/refprop_view.h"

#include "core/folders.h"
#include "core/ini_file.h"
#include "core/translation.h"
#include "core/units.h"
#include "core/version.h"
#include "database/catalogue_source.h"
#include "engine/heat_pump.h"
#include "engine/sepr.h"
#include "engine/unit.h"
#include "engine/valve.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"
#include "ui/controllers/detail_views.h"
#include "ui/controllers/iplv_window.h"
#include "ui/controllers/scop_window.h"
#include "ui/controllers/hp_season_window.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <iterator>

namespace tavrel::ui {

using namespace main_detail;

// ---------------------------------------------------------------------------------------------
// Family lists and pages

void MainController::onFamilyTicked(FamilyBoxId box, int section, int index, bool checked) {
    // Out-of-range box, section or index is ignored, and so is a tick that does not change the
    // item. These early returns skip the range box and model list refresh at the end.
    if (box < 0 || box >= kFamilyBoxCount || section < 0 || section >= static_cast<int>(lists_.boxes[box].size())) return;
    auto& items = lists_.section(box, section);
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    FamilyItem& item = items[static_cast<std::size_t>(index)];
    if (item.checked == checked) return;
    item.checked = checked;
    const FamilyGroup group = GroupOfSection(box, section);
    auto addOrRemove = [&] {
        if (item.family && item.family->number < 256) sets_[group].set(item.family->number, checked);
    };
    // The current model's name is stored under the group of the old mode before productMode_ is
    // overwritten. Reversing the order would file it under the new group.
    auto setMode = [&](int mode) {
        if (current_) remembered_[GroupOfMode(productMode_)] = current_->name();
        current_ = nullptr;
        productMode_ = mode;
        setupProductMode(false);
    };

    // In the scroll and semi boxes, scroll section 2 means mode 2 and every other section means
    // mode 0. A tick that changes the mode restarts the compressor set with this family alone and
    // unticks the sections of the other mode.
    if (box == kBoxScroll || box == kBoxSemi) {
        const bool heatPump = box == kBoxScroll && section == 2;
        if (checked && heatPump && productMode_ != 2) {
            sets_[kGroupCompressor] = single(item);
            lists_.untick(kBoxScroll, 0);
            lists_.untick(kBoxScroll, 1);
            lists_.untick(kBoxSemi);
            setMode(2);
        } else if (checked && !heatPump && productMode_ != 0) {
            lists_.untick(kBoxScroll, 2);
            sets_[kGroupCompressor] = single(item);
            setMode(0);
        } else {
            addOrRemove();
        }
    } else if (box == kBoxCUscroll && section == 1) {
        if (checked && productMode_ != 0) {
            sets_[kGroupCompressor].reset();
            sets_[kGroupUnit].reset();
            networkMode_ = false;
            compOnUnitPage_ = true;
            setMode(0);
            lists_.untick(kBoxCUscroll, 0);
            lists_.untick(kBoxCUEasy);
            lists_.untick(kBoxCUzpt);
        }
        addOrRemove();
    } else if (box == kBoxCUscroll || box == kBoxCUEasy || box == kBoxCUzpt) {
        const bool networking = box == kBoxCUEasy && section == 1;
        if (checked && productMode_ != 1) {
            lists_.untick(kBoxCUscroll, 1);
            compOnUnitPage_ = false;
            setMode(1);
        }
        if (checked && networking != networkMode_) {
            // Networking units and the other units exclude each other.
            networkMode_ = networking;
            if (networking) {
                lists_.untick(kBoxCUscroll, 0);
                lists_.untick(kBoxCUEasy, 0);
                lists_.untick(kBoxCUzpt);
            } else {
                lists_.untick(kBoxCUEasy, 1);
            }
            item.checked = true;
        }
        // The unit set is exactly what the ticks show.
        sets_[kGroupUnit] = tickedFamilies(kGroupUnit);
    } else if (box == kBoxVerd) {
        // Each valve section maps to a mode. A tick that changes the mode unticks every section of
        // any other mode and restarts the valve set with this family.
        const int mode = ValveModeOfSection(section);
        if (checked && mode != productMode_) {
            sets_[kGroupValve] = single(item);
            for (int s = 0; s < static_cast<int>(lists_.boxes[kBoxVerd].size()); ++s)
                if (ValveModeOfSection(s) != mode) lists_.untick(kBoxVerd, s);
            setMode(mode);
        } else {
            addOrRemove();
        }
    } else {
        // The remaining boxes are the brine box (mode 7) and the air box (mode 8). Ticking into
        // the other mode unticks the whole opposite box.
        const int mode = box == kBoxBrine ? 7 : 8;
        if (checked && productMode_ != mode) {
            lists_.untick(box == kBoxBrine ? kBoxAir : kBoxBrine);
            sets_[kGroupHeatPump] = single(item);
            setMode(mode);
        } else {
            addOrRemove();
        }
    }
    refreshRangeBox();
    refillModelList();
}

void MainController::onFamilyPage(int page) {
    // A repeat of the current page, or a page outside kPageComp..kPageHP, is ignored.
    if (page == familyPage_ || page < kPageComp || page > kPageHP) return;
    // Leaving: remember the model of the group and keep the compressor set in its slot.
    const FamilyGroup leaving = GroupOfMode(productMode_);
    if (current_) remembered_[leaving] = current_->name();
    // The compressor set is kept in a separate slot for the compressor page and the unit page, so
    // each page gets back its own selection when it is shown again.
    if (leaving == kGroupCompressor) {
        if (compOnUnitPage_)
            unitPageSlot_ = sets_[kGroupCompressor];
        else
            compressorPageSlot_ = sets_[kGroupCompressor];
    }
    familyPage_ = page;
    switch (page) {
    case kPageComp:
        // The compressor page reopens in mode 2 if any heat pump section (scroll section 2) is
        // ticked, else in mode 0.
        productMode_ = lists_.anyChecked(kBoxScroll, 2) ? 2 : 0;
        compOnUnitPage_ = false;
        sets_[kGroupCompressor] = compressorPageSlot_;
        break;
    case kPageCond:
        // A tick in scroll section 1 of the unit page restores compressors-on-unit-page mode. In
        // that mode the unit set is cleared.
        if (lists_.anyChecked(kBoxCUscroll, 1)) {
            productMode_ = 0;
            compOnUnitPage_ = true;
            sets_[kGroupCompressor] = unitPageSlot_;
            sets_[kGroupUnit].reset();
        } else {
            productMode_ = 1;
            compOnUnitPage_ = false;
            settleUnitTicks();
        }
        break;
    case kPageVerd: {
        int mode = 3;
        // The first ticked section in this list sets the mode. With sections 2 and 3 both ticked,
        // {2,4} is met first and the mode is 4. With none ticked the mode stays 3.
        const std::pair<int, int> order[] = {{2, 4}, {4, 5}, {6, 6}, {3, 6}, {5, 5}};
        for (auto [section, m] : order) {
            if (lists_.anyChecked(kBoxVerd, section)) {
                mode = m;
                break;
            }
        }
        productMode_ = mode;
        break;
    }
    default:
        // Only kPageHP reaches this branch after the range check. Any air tick gives mode 8,
        // otherwise mode 7, even when nothing is ticked.
        productMode_ = lists_.anyChecked(kBoxAir) ? 8 : 7;
        break;
    }
    current_ = nullptr;  // the group's remembered model is found again by the refill
    setupProductMode(true);
    releasePresets();
}

void MainController::onResultTab(int index) {
    // An index outside the tab list is ignored. refreshTable also hides the table when another tab
    // becomes active.
    if (index < 0 || index >= kTabCount) return;
    activeTab_ = index;
    refreshTable();
    ShowModelStatus(statusOf(current_));
}

void MainController::refreshTable() {
    // The table's cells at the speed or loading the window runs the model at.
    const RatingControl control = controlOf(current_);
    const TableInputs now{current_, conditions_, productMode_, unitSystem_, capacityMode_,
                          static_cast<float>(control.speedHz), control.loadingPercent};
    // The inputs are pushed to the table only when they differ from the last ones pushed, so
    // switching tabs does not recompute it. An emptied tableInputs_ forces the next push.
    if (!tableInputs_ || !(*tableInputs_ == now)) {
        tableInputs_ = now;
        table_.SetInputs(current_, conditions_, productMode_, unitSystem_, control);
    }
    table_.SetShown(activeTab_ == kTabTable);
}

void MainController::onAdvanced() {
    // The refrigerant properties may be null; the advanced editor receives them as they are.
    Trefrigerant* properties = refrigerant_ ? refrigerant_->properties.get() : nullptr;
    if (productMode_ == 2) {
        // The economiser temperatures of a vapour-injection compressor, read only.
        if (current_ && current_->HasVapourInjection()) services_.showInjectionView(*current_, properties, conditions_, unitSystem_);
        return;
    }
    // Modes above 1, other than mode 2 handled above, have no advanced conditions. The editor also
    // needs either a model or refrigerant properties.
    if (productMode_ > 1 || (current_ == nullptr && properties == nullptr)) return;
    std::optional<TConditions> confirmed = services_.editAdvancedConditions(current_, properties, conditions_, unitSystem_);
    if (!confirmed) return;
    TConditions next = *confirmed;
    // Confirmed advanced conditions always switch to temperature inputs with a liquid temperature
    // and return gas, whatever the editor returned for these flags.
    next.advanced = true;
    next.useAll = false;
    next.evapAsPressure = 0;
    next.condAsPressure = 0;
    next.liquidAsTemp = true;
    next.useReturnGas = true;
    liquidBeforePreset_.reset();  // the user chose the liquid temperature
    // The cached inputs are cleared and the table told of the change before SetConditions, so the
    // next refresh pushes the new conditions to the table.
    tableInputs_.reset();
    table_.InputsChanged();
    SetConditions(next);
    releasePresets();
}

bool MainController::pointIsCertified() const {
    const db::CompressorEntry* compressor = nullptr;
    double cond = conditions_.satDischargeTemp;
    // For a unit, the certified check uses the unit's compressor and the unit's rated condensing
    // temperature. A unit that is not rated, or whose status is negative, counts as uncertified.
    if (productMode_ == 1) {
        const auto* unit = current_ ? dynamic_cast<const db::UnitEntry*>(current_->entry()) : nullptr;
        if (unit == nullptr || ratedCurrent()->status() < 0) return false;
        compressor = unit->compressor;
        cond = ratedCurrent()->GetValue(9);  // the unit's condensing temperature
    } else {
        compressor = current_ ? dynamic_cast<const db::CompressorEntry*>(current_->entry()) : nullptr;
        // A carbon dioxide compressor is checked against the condensing pressure instead of the
        // saturated discharge temperature.
        if (compressor && compressor->refrigerant && compressor->refrigerant->isCarbonDioxide()) cond = conditions_.condPressure;
    }
    if (compressor == nullptr) return false;
    const std::optional<db::CertifiedRange> range = db::CertifiedRangeOf(compressor->record);
    // A compressor with no certified range recorded counts as certified.
    return !range || range->contains(conditions_.satSuctionTemp, cond);
}

}  // namespace tavrel::ui
