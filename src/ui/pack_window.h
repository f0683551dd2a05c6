// The compressor pack window: the candidate grid, the inputs of a suggestion, the painted pack
// with its count editor, the mixed-type warning and the output buttons. It shows its
// controller's view and forwards the user's actions; painting only draws the view.
#pragma once

#include "ui/controllers/pack_window.h"

#include <QDialog>

#include <functional>
#include <map>
#include <memory>

class QLabel;
class QPrinter;
class QLineEdit;
class QString;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tavrel::ui {

class PackPainting;

class TfrmPack : public QDialog, private PackServices {
    Q_OBJECT
public:
    explicit TfrmPack(QWidget* parent = nullptr);
    ~TfrmPack() override;

    // Opens for the main window's models; false (the window is not to be shown) outside
    // product modes 0 and 2.
    bool open(const PackOpenInputs& inputs);
    PackController& controller() { return controller_; }
    PackPainting* painting() { return painting_; }

    // What the main window connects: the running-cost window for a pack of one model, the report
    // composer's pack report (printer or PDF) and the circuit components for the pack's total.
    // Without the last two their buttons stay disabled.
    std::function<void(const PackRunningCostOrder&)> onRunningCost;
    std::function<bool(const PackReport&, PackRoute, const std::string& file, int unitSystem)> onReport;
    std::function<void(const PackComponentsOrder&)> onComponents;
    // The printer the print dialog set up (null before it was first accepted).
    QPrinter* printer() { return printer_.get(); }

    // The count editor on a pack line (as a click in the count column opens it), and its closing.
    void openCountEditor(int line);
    void closeCountEditor(bool takeText);
    QSpinBox* countEditor() { return rover_; }
    // Shows the controller's view.
    void refresh();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    // ---- PackServices ----
    std::optional<std::string> saveSpreadsheetPath(const std::string& folder) override;
    std::optional<std::pair<std::string, SpreadsheetChoice>> saveWorkbookOrTextPath(const std::string& folder) override;
    std::optional<std::string> savePdfPath(const std::string& folder) override;
    bool choosePrinter() override;
    void showError(const std::string& text) override;
    void showRunningCost(const PackRunningCostOrder& order) override;
    bool hasReportComposer() const override { return static_cast<bool>(onReport); }
    bool composePackReport(const PackReport& report, PackRoute route, const std::string& file, int unitSystem) override;
    bool hasComponents() const override { return static_cast<bool>(onComponents); }
    void showPackComponents(const PackComponentsOrder& order) override;

    void edited(const std::string& name, const std::string& text);
    void countChanged(int value);
    // The charge's CO2 equivalent in the pack's refrigerant.
    void chargeEdited(const QString& text);

    PackController controller_;
    std::unique_ptr<QPrinter> printer_;
    bool filling_ = false;
    int roverLine_ = -1;
    QTableWidget* theGrid_ = nullptr;
    PackPainting* painting_ = nullptr;
    QSpinBox* rover_ = nullptr;
    std::map<std::string, QLineEdit*> edits_;
    std::map<std::string, QLabel*> labels_;
    QLabel *lblCap_ = nullptr, *msgPackText_ = nullptr;
    QPushButton *btnAdd_ = nullptr, *btnSuggest_ = nullptr, *btnComponents_ = nullptr, *btnExcel_ = nullptr;
    QPushButton *btnPrnt_ = nullptr, *btnPDF_ = nullptr, *btnPackCost_ = nullptr;
    QLineEdit* edCharge_ = nullptr;
    QLabel* lblChargeCo2e_ = nullptr;
};

// The painted pack: heading, one line per model with its framed count, the rule and the total.
class PackPainting : public QWidget {
    Q_OBJECT
public:
    explicit PackPainting(QWidget* parent = nullptr);
    void show(const PackView& view);
    // The line whose count box lies under a point; -1 elsewhere.
    int countLineAt(const QPoint& point) const;
    // Where the count box of a line lies.
    QRect countBox(int line) const;
    std::function<void(int line)> onCountClicked;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    PackView view_;
};

}  // namespace tavrel::ui
