// The windows that edit the user's heat pumps, without Qt: TfrmHPAdmin (the heat pumps of one
// source kind; add, copy, edit, delete), TfrmHeatFile (one heat pump: its fields, the two TD
// charts and their drag handles, the family and the compressor) and TfrmHPselcomp (choosing the
// compressor). The dialogs they open are services, faked in tests.
#pragma once

#include "database/data_store.h"
#include "ui/controllers/heat_pump_charts.h"
#include "userproducts/heat_pump_form.h"

#include <optional>
#include <string>
#include <vector>

namespace tavrel::ui {

class HeatPumpEditorServices {
public:
    virtual ~HeatPumpEditorServices() = default;
    // TfrmHeatFile over a heat pump; true when the user confirmed (the heat pump is then changed).
    virtual bool editHeatPump(db::TdataStore& store, db::HeatPumpEntry& heatPump) = 0;
    // TfrmHPselcomp: the compressor chosen (null: no row chosen), nothing when cancelled.
    virtual std::optional<const db::CompressorEntry*> chooseCompressor(const db::TdataStore& store,
                                                                       const db::CompressorEntry* current) = 0;
    // A question with OK and Cancel.
    virtual bool confirm(const std::string& text) = 0;
    virtual void showMessage(const std::string& text) = 0;
};

// ---- TfrmHPselcomp ----------------------------------------------------------------------------

class HPSelCompController {
public:
    HPSelCompController(const db::TdataStore& store, const db::CompressorEntry* current);

    // The filters' items, "All" first.
    std::vector<std::string> supplyItems() const;
    std::vector<std::string> refrigerantItems() const;
    std::vector<std::string> familyItems() const;
    void SetSupply(int index);
    void SetRefrigerant(int index);
    void SetFamily(int index);
    void SetMatch(const std::string& text);  // the name contains it, with exact case

    const std::vector<const db::CompressorEntry*>& rows() const { return rows_; }
    // Name, supply, refrigerant and family of a row.
    std::vector<std::string> Cells(int row) const;
    int chosenRow() const { return chosen_; }
    void Choose(int row);
    const db::CompressorEntry* chosen() const;

private:
    void Refill();

    const db::TdataStore& store_;
    std::vector<const db::TFamily*> families_;
    int supply_ = 0, refrigerant_ = 0, family_ = 0;
    std::string match_;
    std::vector<const db::CompressorEntry*> rows_;
    const db::CompressorEntry* current_;
    int chosen_ = -1;
};

// ---- TfrmHeatFile -----------------------------------------------------------------------------

class HeatFileController {
public:
    HeatFileController(db::TdataStore& store, db::HeatPumpEntry& heatPump, HeatPumpEditorServices& services);

    const userproducts::HeatPumpForm& form() const { return form_; }
    // A field by component name: edName, edFan, edSuper, edsubcool, edA, edB, edMaxTD, edMinTD, edC,
    // edD, edMaxCond, edMinCond, edCapRed, edPowRed, edBelow, edAbove, edCycle.
    const std::string& Field(const std::string& name) const;
    void SetField(const std::string& name, const std::string& text);
    static const std::vector<std::string>& FieldNames();

    bool ground() const { return form_.ground; }
    void SetGround(bool ground);
    // The captions that follow the source: the two reference temperatures and the power caption.
    std::string PointCaptionA() const;
    std::string PointCaptionB() const;
    std::string PowerCaption() const;
    bool DefrostEnabled() const { return !form_.ground; }

    // Families of kind "P" of the source's range (below 10 ground, above 10 air).
    const std::vector<const db::TFamily*>& families() const { return families_; }
    int familyIndex() const;
    void ChooseFamily(int index);

    std::string CompressorText() const;  // the compressor's name, or that none is chosen
    std::string RefrigerantText() const;
    std::string SupplyText() const;
    void ChooseCompressor();  // "Choose Compressor"

    bool CanAccept() const;
    // OK: applies the fields to the heat pump; false (with the message shown) when a field does
    // not hold a number.
    bool Accept();

    // ---- the charts ----
    TdChartInput ChartInput(TdChartKind kind) const;
    TdChartPicture Chart(TdChartKind kind, int width, int height) const;
    // Pressing the left button: starts dragging the handle under the pointer; true when it did.
    bool Press(TdChartKind kind, int width, int height, double x, double y);
    // Moving: where the dragged handle is shown (x stays on its vertical line); true while dragging.
    bool Drag(double y);
    std::optional<std::pair<TdChartKind, TdHandle>> dragging() const;
    double dragY() const { return dragY_; }
    // Releasing: the TD at the pointer, limited, written into the handle's field with one decimal.
    void Release(double y);
    // The hand pointer shows over a handle.
    bool OverHandle(TdChartKind kind, int width, int height, double x, double y) const;

private:
    void RefillFamilies();
    std::string* FieldPointer(const std::string& name);
    std::string HandleField(TdChartKind kind, TdHandle handle) const;

    db::TdataStore& store_;
    db::HeatPumpEntry& heatPump_;
    HeatPumpEditorServices& services_;
    userproducts::HeatPumpForm opened_, form_;
    std::vector<const db::TFamily*> families_;
    struct Drag_ {
        TdChartKind kind;
        TdHandle handle;
        int width, height;
    };
    std::optional<Drag_> drag_;
    double dragY_ = 0;
};

// ---- TfrmHPAdmin ------------------------------------------------------------------------------

class HPAdminController {
public:
    HPAdminController(db::TdataStore& store, HeatPumpEditorServices& services);

    // Opened with a heat pump: the list of its source kind with it chosen.
    void OpenWithHeatPump(const db::HeatPumpEntry* heatPump);
    // Opened with a compressor (may be null): the ground list; new heat pumps start on it.
    void OpenWithCompressor(const db::CompressorEntry* compressor);

    bool ground() const { return ground_; }
    void SetGround(bool ground);  // radio group "Source"
    const std::vector<db::HeatPumpEntry*>& rows() const { return rows_; }
    int chosenRow() const { return chosen_; }
    void Choose(int row);
    db::HeatPumpEntry* chosen() const;
    bool GridVisible() const { return !rows_.empty(); }
    bool RowChosen() const { return chosen() != nullptr; }  // "Edit", "Create Copy", "Delete"

    void AddNew();
    void CreateCopy();
    void Edit();
    void Delete();

    // The heat-pump list changed: the caller marks the file as changed and refills its lists.
    bool changed() const { return changed_; }

private:
    void Rebuild(const db::HeatPumpEntry* choose);
    void AddEdited(std::unique_ptr<db::HeatPumpEntry> heatPump);

    db::TdataStore& store_;
    HeatPumpEditorServices& services_;
    const db::CompressorEntry* compressor_ = nullptr;
    bool ground_ = true;
    std::vector<db::HeatPumpEntry*> rows_;
    int chosen_ = -1;
    bool changed_ = false;
};

}  // namespace tavrel::ui
