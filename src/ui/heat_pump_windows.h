// The heat-pump editor windows over their controllers: TfrmHPAdmin (the list of one source kind),
// TfrmHeatFile (one heat pump with its two TD charts) and TfrmHPselcomp (the compressor), and
// the services through which they open each other.
#pragma once

#include "ui/controllers/heat_pump_editors.h"

#include <QDialog>
#include <QPointer>

#include <map>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tavrel::ui {

class TdChartWidget;

// The desktop's dialogs for the heat-pump editors.
class QtHeatPumpEditorServices : public HeatPumpEditorServices {
public:
    explicit QtHeatPumpEditorServices(QWidget* parent) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    bool editHeatPump(db::TdataStore& store, db::HeatPumpEntry& heatPump) override;
    std::optional<const db::CompressorEntry*> chooseCompressor(const db::TdataStore& store,
                                                               const db::CompressorEntry* current) override;
    bool confirm(const std::string& text) override;
    void showMessage(const std::string& text) override;

private:
    QPointer<QWidget> parent_;
};

class TfrmHPselcomp : public QDialog {
public:
    TfrmHPselcomp(const db::TdataStore& store, const db::CompressorEntry* current, QWidget* parent = nullptr);
    const db::CompressorEntry* chosen() const { return controller_.chosen(); }

private:
    void showRows();

    HPSelCompController controller_;
    QTableWidget* grid_ = nullptr;
};

class TfrmHeatFile : public QDialog {
public:
    TfrmHeatFile(db::TdataStore& store, db::HeatPumpEntry& heatPump, HeatPumpEditorServices& services, QWidget* parent = nullptr);
    HeatFileController& controller() { return controller_; }
    // Shows the controller's state (after a change the widgets did not make themselves).
    void showState();

private:
    void accept() override;

    HeatFileController controller_;
    std::map<std::string, QLineEdit*> edits_;
    std::map<std::string, QLabel*> labels_;
    QRadioButton *ground_ = nullptr, *air_ = nullptr;
    QComboBox* family_ = nullptr;
    QPushButton* ok_ = nullptr;
    TdChartWidget *evaporatorChart_ = nullptr, *condenserChart_ = nullptr;
    bool showing_ = false;
};

class TfrmHPAdmin : public QDialog {
public:
    TfrmHPAdmin(db::TdataStore& store, HeatPumpEditorServices& services, QWidget* parent = nullptr);
    HPAdminController& controller() { return controller_; }
    void showState();

private:
    HPAdminController controller_;
    QRadioButton *ground_ = nullptr, *air_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QPushButton *edit_ = nullptr, *copy_ = nullptr, *delete_ = nullptr;
    bool showing_ = false;
};

}  // namespace tavrel::ui
