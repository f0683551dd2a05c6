// What a window shows, derived from its controller: the state of each component by its
// component name, and the structured parts (family lists, grids, notes, drawing). The Qt window
// applies it; tests read it. Plain C++, no Qt.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavrel::ui {

// The state of one component. Only what is set is applied; the rest stays as the window has it
// (for example a caption that comes from the language file).
struct Control {
    std::optional<bool> visible, enabled;
    std::optional<bool> checked;  // radio buttons, check boxes, pressed preset buttons, menu entries
    std::optional<std::string> text;  // caption of a label, button, group box or menu entry
    std::optional<std::string> hint;
    // Number edits: the shown value in display units, its range, step and decimals.
    std::optional<double> value, minimum, maximum, step;
    std::optional<int> decimals;
    // Combo boxes: the items and the chosen index (-1 none).
    std::optional<std::vector<std::string>> items;
    std::optional<int> index;
    std::optional<bool> red;   // an edit drawn red (a suspicious value), or a status text in red
    std::optional<bool> bold;
};

// One family of a family list box.
struct FamilyItemView {
    std::string name;
    bool checked = false;
};
struct FamilySectionView {
    std::string caption;
    bool blue = false;  // at least one item ticked
    std::vector<FamilyItemView> items;
};
struct FamilyBoxView {
    std::string name;  // component name: boxScroll, boxSemi, ...
    std::vector<FamilySectionView> sections;
};

// A grid of text cells, row by row; the first row is the heading where the grid has one.
using GridRows = std::vector<std::vector<std::string>>;

struct MainViewState {
    std::map<std::string, Control> controls;
    std::string title;
    std::vector<FamilyBoxView> familyBoxes;
    int familyPage = 0;  // 0 Compressors, 1 Cond Units, 2 Verd, 3 HP
    // Result tabs by component name, in tab order: visible and caption.
    struct Tab {
        std::string name;
        bool visible = true;
        std::string caption;
    };
    std::vector<Tab> tabs;
    int activeTab = 0;
    GridRows summary, techData, accessories, motorCodes;
    std::string notesHtml;
    std::string notesFolder;  // where the notes' pictures and links live
    std::string drawingPath;  // the PDF to show; empty: none
    std::string statusVersion, statusText, statusUnits;
    int helpContext = 1;

    const Control& control(const std::string& name) const {
        static const Control none;
        auto it = controls.find(name);
        return it == controls.end() ? none : it->second;
    }
};

}  // namespace tavrel::ui
