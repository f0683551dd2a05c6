/*
 * Paints the Table tab's performance grid by hand and wraps it in a frame with a value-kind combo
 * box and a message label. TframeTable::refresh takes a TableViewState from the controller,
 * refills the combo box and passes the state to TableGridWidget::setState. setState measures
 * widths and heights from the font, resizes the grid to its size hint and repaints. The paint pass
 * draws a caption, a heading row and column, the tinted number cells, the rules and a legend of
 * the non-normal tones in use. Choosing a kind goes to the controller and then refreshes again.
 */
#include "ui/frame_table.h"

#include "core/translation.h"
#include "engine/views/aligned_number.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace tavrel::ui {

namespace {

// Inner margin in pixels: text insets, the gap after a legend swatch and, doubled, the space above
// and below the legend.
constexpr int kPad = 5;
const QColor kHeadingColour(0xEC, 0xEC, 0xEC);
const QColor kRuleColour(0xB4, 0xB4, 0xB4);

QString qs(const std::string& text) { return QString::fromStdString(text); }

// The legend text of a tone.
std::string toneText(CellTone tone) {
    // Normal yields an empty text; the legend collects only non-normal tones, so it never asks for
    // it.
    switch (tone) {
        case CellTone::Warning: return StatusText(1);
        case CellTone::Engineering: return StatusText(2);
        case CellTone::LimitedSuperheat: return StatusText(8);
        case CellTone::Outside: return Translate("strOpCondOutLim");
        case CellTone::Normal: break;
    }
    return {};
}

}  // namespace

// ---- the grid ----------------------------------------------------------------------------------

TableGridWidget::TableGridWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("gridTable");
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

// Both the cell fills and the legend swatches use this one function, so a swatch always matches
// its cells; the return after the switch covers values outside the enum.
QColor TableGridWidget::toneColour(CellTone tone) {
    switch (tone) {
        case CellTone::Normal: return QColor(Qt::white);
        case CellTone::Warning: return QColor(0xFF, 0xF2, 0xB3);           // pale yellow: fan cooling needed
        case CellTone::Engineering: return QColor(0xFF, 0xD1, 0xA3);       // pale orange: engineering approval
        case CellTone::LimitedSuperheat: return QColor(0xCF, 0xE4, 0xFF);  // pale blue: superheat limited
        case CellTone::Outside: return QColor(0xD9, 0xD9, 0xD9);           // grey, no value: outside the envelope
    }
    return QColor(Qt::white);
}

// measure runs first so sizeHint sees the new widths. The explicit resize is needed because the
// scroll area does not resize the grid (widgetResizable is false).
void TableGridWidget::setState(const TableViewState& state) {
    state_ = state;
    measure();
    updateGeometry();
    resize(sizeHint());
    update();
}

// Example: if '5' is 7 px wide, cellWidth_ = 7*6 + 10 + 2 = 54; a bold heading 60 px wide raises
// it to 60 + 10 = 70. Two tones in use with rowHeight_ 20 give legendHeight_ = 2*20 + 10 = 50; no
// tones give 0, so no space is kept below the grid.
void TableGridWidget::measure() {
    const QFontMetrics metrics(font());
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    rowHeight_ = metrics.height() + 6;
    captionHeight_ = rowHeight_;
    // Width 6 with the decimal point's half advance, plus the margins.
    cellWidth_ = metrics.horizontalAdvance(QLatin1Char('5')) * 6 + 2 * kPad + 2;
    for (const std::string& h : state_.columnHeadings) cellWidth_ = std::max(cellWidth_, boldMetrics.horizontalAdvance(qs(h)) + 2 * kPad);
    firstWidth_ = boldMetrics.horizontalAdvance(qs(state_.rowCaption)) + 2 * kPad;
    for (const std::string& h : state_.rowHeadings) firstWidth_ = std::max(firstWidth_, boldMetrics.horizontalAdvance(qs(h)) + 2 * kPad);
    // The same distinct-tone set is rebuilt in paintEvent, so the reserved legend height and the
    // drawn legend entries agree.
    std::set<CellTone> tones;
    for (const auto& row : state_.cells)
        for (const TableCellView& cell : row)
            if (cell.tone != CellTone::Normal) tones.insert(cell.tone);
    legendHeight_ = tones.empty() ? 0 : static_cast<int>(tones.size()) * rowHeight_ + kPad * 2;
}

// Example: 3 columns and 4 rows give width firstWidth_ + 3*cellWidth_ + 1 and height
// captionHeight_ + 5*rowHeight_ + 1 + legendHeight_; the +1 leaves room for the last rule, drawn
// on x = gridWidth and on the bottom line.
QSize TableGridWidget::sizeHint() const {
    // Without a grid the widget takes no space; refresh also hides the scroll area then.
    if (!state_.grid) return QSize(0, 0);
    const int columns = static_cast<int>(state_.columnHeadings.size());
    const int rows = static_cast<int>(state_.rowHeadings.size());
    return QSize(firstWidth_ + columns * cellWidth_ + 1, captionHeight_ + (rows + 1) * rowHeight_ + 1 + legendHeight_);
}

void TableGridWidget::paintEvent(QPaintEvent*) {
    if (!state_.grid) return;
    QPainter p(this);
    QFont bold = font();
    bold.setBold(true);
    const int columns = static_cast<int>(state_.columnHeadings.size());
    const int rows = static_cast<int>(state_.rowHeadings.size());
    const int gridWidth = firstWidth_ + columns * cellWidth_;
    const int top = captionHeight_;

    // The evaporating caption over the value columns.
    p.setFont(bold);
    // The caption spans only the value columns, not the heading column.
    p.drawText(QRect(firstWidth_, 0, columns * cellWidth_, captionHeight_), Qt::AlignCenter, qs(state_.columnCaption));

    // Headings.
    p.fillRect(QRect(0, top, gridWidth, rowHeight_), kHeadingColour);
    // The heading column is filled down through the heading row and every data row, (rows + 1) row
    // heights.
    p.fillRect(QRect(0, top, firstWidth_, (rows + 1) * rowHeight_), kHeadingColour);
    p.drawText(QRect(kPad, top, firstWidth_ - 2 * kPad, rowHeight_), Qt::AlignLeft | Qt::AlignVCenter, qs(state_.rowCaption));
    // Column headings end kPad short of the cell's right edge, so they stand over the
    // right-aligned numbers.
    for (int j = 0; j < columns; ++j)
        p.drawText(QRect(firstWidth_ + j * cellWidth_, top, cellWidth_ - kPad, rowHeight_), Qt::AlignRight | Qt::AlignVCenter,
                   qs(state_.columnHeadings[static_cast<std::size_t>(j)]));
    for (int i = 0; i < rows; ++i)
        p.drawText(QRect(0, top + (i + 1) * rowHeight_, firstWidth_ - kPad, rowHeight_), Qt::AlignRight | Qt::AlignVCenter,
                   qs(state_.rowHeadings[static_cast<std::size_t>(i)]));

    // Cells.
    p.setFont(font());
    p.setPen(Qt::black);
    // Both counts bound the loops, so a cell array shorter than the headings leaves the missing
    // cells on the white background instead of reading past its end.
    for (int i = 0; i < rows && i < static_cast<int>(state_.cells.size()); ++i) {
        const auto& line = state_.cells[static_cast<std::size_t>(i)];
        for (int j = 0; j < columns && j < static_cast<int>(line.size()); ++j) {
            const TableCellView& cell = line[static_cast<std::size_t>(j)];
            const QRect rect(firstWidth_ + j * cellWidth_, top + (i + 1) * rowHeight_, cellWidth_, rowHeight_);
            const QColor colour = toneColour(cell.tone);
            // A drawn cell gets its number at width 6 with its own decimals on the tone colour,
            // one pixel lower; a cell that is not drawn is only filled, as with the grey Outside
            // block.
            if (cell.drawn)
                DrawAlignedNumber(p, 6, cell.decimals, colour, rect.adjusted(0, 1, 0, 0), cell.value);
            else
                p.fillRect(rect, colour);
        }
    }

    // Rules.
    p.setPen(kRuleColour);
    // rows + 2 horizontal rules: the top of the heading row, under it and under each data row,
    // e.g. 6 rules for 4 rows.
    for (int i = 0; i <= rows + 1; ++i) p.drawLine(0, top + i * rowHeight_, gridWidth, top + i * rowHeight_);
    p.drawLine(0, top, 0, top + (rows + 1) * rowHeight_);
    for (int j = 0; j <= columns; ++j) {
        const int x = firstWidth_ + j * cellWidth_;
        p.drawLine(x, top, x, top + (rows + 1) * rowHeight_);
    }

    // Legend of the colours in use.
    std::set<CellTone> tones;
    for (const auto& line : state_.cells)
        for (const TableCellView& cell : line)
            if (cell.tone != CellTone::Normal) tones.insert(cell.tone);
    // The legend starts 2*kPad under the last row, the space reserved in measure.
    int y = top + (rows + 1) * rowHeight_ + kPad * 2;
    for (CellTone tone : tones) {
        // The swatch is two rows wide and inset 2 px at top and bottom.
        const QRect swatch(0, y + 2, rowHeight_ * 2, rowHeight_ - 4);
        p.fillRect(swatch, toneColour(tone));
        p.setPen(kRuleColour);
        p.drawRect(swatch);
        p.setPen(Qt::black);
        p.drawText(QRect(swatch.right() + kPad * 2, y, gridWidth, rowHeight_), Qt::AlignLeft | Qt::AlignVCenter, qs(toneText(tone)));
        y += rowHeight_;
    }
}

// ---- the frame ---------------------------------------------------------------------------------

TframeTable::TframeTable(TableViewController& controller, QWidget* parent) : QWidget(parent), controller_(controller) {
    setObjectName("frameTable");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lblValueKind_ = new QLabel(this);
    lblValueKind_->setObjectName("lblValueKind");
    lblValueKind_->setText(qs(Translate("lblValueKind").empty() ? std::string("Value shown") : Translate("lblValueKind")));
    boxValueKind_ = new QComboBox(this);
    boxValueKind_->setObjectName("boxValueKind");
    boxValueKind_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    top->addWidget(lblValueKind_);
    top->addWidget(boxValueKind_);
    top->addStretch(1);
    layout->addLayout(top);

    lblTableMsg_ = new QLabel(this);
    lblTableMsg_->setObjectName("lblTableMsg");
    lblTableMsg_->setWordWrap(true);
    lblTableMsg_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(lblTableMsg_);

    // Created without a parent; setWidget makes the scroll area its owner.
    grid_ = new TableGridWidget;
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("sbTable");
    scroll_->setWidget(grid_);
    // Kept at its size hint, so scroll bars appear when the table is larger than the view.
    scroll_->setWidgetResizable(false);
    scroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(scroll_, 1);

    connect(boxValueKind_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) { kindChosen(index); });
    refresh();
}

void TframeTable::kindChosen(int index) {
    // refresh clears and refills the combo box, which emits currentIndexChanged (-1 on clear, then
    // new indexes); updating_ stops those from being taken as user choices and looping back into
    // refresh. A negative index is the empty box.
    if (updating_ || index < 0) return;
    controller_.ChooseKindIndex(index);
    refresh();
}

void TframeTable::refresh() {
    const TableViewState state = controller_.viewState();
    updating_ = true;
    boxValueKind_->clear();
    // Each item carries its kind as data, but only the index goes to the controller.
    for (const ValueKindChoice& choice : state.kinds) boxValueKind_->addItem(qs(choice.label), choice.kind);
    boxValueKind_->setCurrentIndex(state.kindIndex);
    boxValueKind_->setEnabled(state.kindChoiceEnabled && state.grid);
    updating_ = false;

    // Exactly one of the message and the scrolled grid is visible.
    lblTableMsg_->setVisible(!state.grid);
    lblTableMsg_->setText(qs(state.message));
    scroll_->setVisible(state.grid);
    grid_->setState(state);
}

}  // namespace tavrel::ui
