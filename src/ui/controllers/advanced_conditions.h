// The advanced operating conditions window without Qt: its own copy of the operating conditions,
// the line losses, liquid, superheat and return-gas quantities edited on a schematic p-h diagram,
// the pressure drops of the line losses, the subcooling that follows from them and the
// economiser temperatures of vapour-injection compressors. The Qt dialog forwards each user
// action here and then shows viewState().
#pragma once

#include "core/conditions.h"
#include "ui/controllers/view_state.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavrel {
class TCModel;
class Trefrigerant;
}  // namespace tavrel

namespace tavrel::ui {

// The quantities the window edits, in the order of its item list.
enum class AdvQuantity { SuctionLine, DischargeLine, Liquid, UsefulSuperheat, ReturnGas, LiquidLineRise };

// Which picture of the cycle the diagram shows.
enum class AdvDiagram { Plain, Transcritical, Economiser };

// What the diagram draws besides its picture.
struct AdvDiagramView {
    AdvDiagram picture = AdvDiagram::Plain;
    bool dischargeBend = false;  // the condensing line bends up at its end (discharge line loss)
    bool suctionSlant = false;   // the evaporating line ends in a downward slant (suction line loss)
    bool liquidLeft = false;     // the liquid line stands left of the bubble line (positive subcooling)
    std::optional<AdvQuantity> magentaLine;  // the selected line loss
    std::optional<AdvQuantity> marker;       // the selected quantity
};

struct AdvancedViewState {
    std::map<std::string, Control> controls;
    AdvDiagramView diagram;
    const Control& control(const std::string& name) const {
        static const Control none;
        auto it = controls.find(name);
        return it == controls.end() ? none : it->second;
    }
};

// The number label of each quantity (numSuctLoss, numDiscLoss, numLiquid, numSuperht, numSGR,
// numLiqTR) and its picture (the same name with "img" for "num").
std::string AdvLabelName(AdvQuantity q);
std::string AdvPictureName(AdvQuantity q);

class AdvancedConditions {
public:
    // Editable openings: the model's refrigerant (heat gain offered exactly for vapour injection),
    // or a refrigerant without a model (no heat gain). Both prepare the window afresh.
    void OpenWithModel(TCModel& model, const TConditions& conditions, int unitSystem);
    void OpenWithRefrigerant(Trefrigerant& refrigerant, const TConditions& conditions, int unitSystem);
    // The read-only view of the economiser temperatures of a vapour-injection compressor.
    // `refrigerant` null: the model's.
    void OpenInjectionView(TCModel& model, Trefrigerant* refrigerant, int unitSystem, const TConditions& conditions);

    // ---- the item list ----
    int itemCount() const { return static_cast<int>(items_.size()); }
    AdvQuantity itemAt(int index) const { return items_.at(static_cast<std::size_t>(index)); }
    int indexOf(AdvQuantity q) const;  // -1 when the item is not in the list
    int selectedIndex() const { return selected_; }
    std::optional<AdvQuantity> selectedQuantity() const;

    // ---- user actions ----
    void SelectItem(int index);            // mixCombo; an index outside the list changes nothing
    void SelectQuantity(AdvQuantity q);    // a click on a quantity's label or picture
    void TabNext();                        // the Tab key: next item, the last wraps to the first
    // The edit's text in display units; text that is not a number changes nothing. A value below
    // the quantity's lower limit is taken as the limit.
    void OnEditText(const std::string& text);
    void OnEdit(double displayValue);
    void ToggleHeatGain();                 // btnEviDiagram
    void Accept() { accepted_ = true; }    // OK
    void Cancel() { accepted_ = false; }   // Cancel

    // The window's record after OK; nothing after Cancel (and before any answer).
    std::optional<TConditions> ReturnedConditions() const;
    const TConditions& record() const { return record_; }

    // ---- derived state ----
    bool transcritical() const { return transcritical_; }
    bool heatGainShown() const { return heatGainShown_; }
    bool heatGainAvailable() const { return heatGainAvailable_; }
    bool injectionView() const { return injectionView_; }
    double suctionPressureDrop() const { return suctionDrop_; }      // bar
    double dischargePressureDrop() const { return dischargeDrop_; }  // bar
    // The edit is drawn red: liquid item selected, not transcritical, negative subcooling.
    bool editRed() const;

    AdvancedViewState viewState() const;

private:
    void Prepare();
    void rebuildItems();
    void recomputeDrops();
    void recomputeSubcooling();
    double* field(AdvQuantity q);
    double fieldValue(AdvQuantity q) const;
    int kindOf(AdvQuantity q) const;
    double lowerLimit(AdvQuantity q) const;
    std::string caption(AdvQuantity q) const;
    std::string labelText(AdvQuantity q) const;
    std::string withUnit(int kind, double si) const;
    std::string pressureDropText() const;

    TConditions record_{};
    TCModel* model_ = nullptr;
    Trefrigerant* refrigerant_ = nullptr;
    int unitSystem_ = 1;
    char glideLetter_ = 'N';
    bool transcritical_ = false;
    bool injectionView_ = false;
    bool heatGainShown_ = false;
    bool heatGainAvailable_ = false;
    bool accepted_ = false;
    double suctionDrop_ = 0.0;
    double dischargeDrop_ = 0.0;
    std::vector<AdvQuantity> items_;
    int selected_ = 0;
};

}  // namespace tavrel::ui
