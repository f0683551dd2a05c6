// The seasonal details window (the bin table behind the running cost, the comparison of every
// candidate model, spreadsheet export and copy as picture) and the variable-loads dialog.
#pragma once

#include "ui/controllers/season_study.h"

#include <QDialog>

class QLabel;
class QTableWidget;

namespace tavrel::ui {

class TfrmSeason : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSeason(QWidget* parent = nullptr);

    // Shows the bins of option A (and B in a comparison) and lists the candidate models.
    void showCase(const RunningCostResult& result, double dayPrice, double nightPrice, const std::string& currency,
                  std::vector<TCModel*> candidates);
    // The seasonal efficiency of every candidate, with a progress dialog that can cancel it.
    void runComparison();
    // Writes the spreadsheet export as tab-separated text or (`workbook`) as a workbook of the same
    // lines; false (the message shown) when it could not be written.
    bool exportTo(const std::string& path, bool workbook = false);
    std::string exportText() const;
    TCModel* chosenModel() const { return chosen_; }
    const std::vector<ComparisonRow>& comparison() const { return comparison_; }

private:
    void fillTable(QTableWidget* grid, const SeasonTable& table, int bins);

    RunningCostResult result_;
    double dayPrice_ = 0, nightPrice_ = 0;
    std::vector<TCModel*> candidates_;
    std::vector<ComparisonRow> comparison_;
    TCModel* chosen_ = nullptr;
    QLabel *lblModel_, *lblPlace_, *lblPrices_, *lblCost_, *lblOptions_, *lblProblems_;
    QTableWidget *gridA_, *gridB_, *gridCompare_;
};

class TfrmLoadDlg : public QDialog {
    Q_OBJECT
public:
    TfrmLoadDlg(LoadsController& loads, QWidget* parent = nullptr);
    // "Paste" with a text, as from the clipboard.
    void pasteText(const std::string& text);
    // "Accept": true when every cell was valid (the dialog then closes).
    bool acceptLoads();
    QTableWidget* grid() { return grid_; }

private:
    void fill();
    void readCells();

    LoadsController& loads_;
    QTableWidget* grid_;
};

}  // namespace tavrel::ui
