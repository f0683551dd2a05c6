// The circuit components dialog: a header with the model, the circuit diagram with a clickable
// picture per position and the chosen valve's name beside it, and the output buttons; the range
// dialog of a position and the notice shown before the valve page opens. The controller holds
// every rule; the windows show its state and forward the clicks.
#pragma once

#include "reports/components_sheet_pdf.h"
#include "ui/controllers/components_window.h"

#include <QDialog>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace tavrel::ui {

class UiServices;

// The circuit painted: condenser, compressor, evaporator, the lines and the component pictures.
class CircuitDiagram : public QWidget {
    Q_OBJECT
public:
    explicit CircuitDiagram(QWidget* parent = nullptr);
    // Where a position's picture lies.
    static QRect pictureRect(int position);
    // Clicks on a picture: left (true) or right (false).
    std::function<void(int position, bool left)> onClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;  // the pictures' hints
};

class TfrmComponents : public QDialog, public ComponentsServices {
    Q_OBJECT
public:
    TfrmComponents(UiServices& services, const ComponentsOpenInputs& inputs, QWidget* parent = nullptr);

    ComponentsController& controller() { return controller_; }
    void refresh();

    // ---- ComponentsServices ----
    void showMessage(const std::string& text) override;
    void showError(const std::string& text) override;
    std::optional<const Tvalve*> chooseComponent(const VerdChoiceInputs& inputs) override;
    bool confirmNotice(const std::string& text, bool& dontShowAgain) override;
    std::optional<std::string> saveSpreadsheetPath(const std::string& folder) override;
    std::optional<std::pair<std::string, SpreadsheetChoice>> saveWorkbookOrTextPath(const std::string& folder) override;
    std::optional<std::string> savePdfPath(const std::string& folder) override;
    std::optional<std::string> choosePrinter() override;
    void closeDialog() override;

private:
    void act(const std::function<void()>& handler);

    UiServices& services_;
    reports::SpreadsheetComponentsOutput spreadsheet_;
    reports::CanvasComponentsOutput canvas_;
    ComponentsController controller_;
    CircuitDiagram* diagram_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* model_ = nullptr;
    std::array<QLabel*, kCircuitPositionCount> labels_{};
};

// "Component Selection": the families of the candidates and the grid to choose from.
class TfrmVerdChoice : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVerdChoice(const VerdChoiceInputs& inputs, QWidget* parent = nullptr);
    VerdChoiceController& controller() { return controller_; }
    void refresh();

private:
    VerdChoiceController controller_;
    QLabel* cappy_ = nullptr;
    QListWidget* families_ = nullptr;
    QTableWidget* grid_ = nullptr;
    bool showing_ = false;
};

// The notice before the main window's valve page opens.
class TdlgVerd : public QDialog {
    Q_OBJECT
public:
    TdlgVerd(const std::string& text, QWidget* parent = nullptr);
    bool dontShowAgain() const;

private:
    QCheckBox* check_ = nullptr;
};

}  // namespace tavrel::ui
