// The report canvas: one drawing surface over QPainter on which every report page is composed,
// whatever the output (a PDF file, the printer, or page images). It keeps the page geometry
// (column and row units, margin, line height, the current line) and offers the text primitives
// of the reports: write a line, write on the previous line, write with an index.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPrinter;

namespace tavrel {
struct EnvelopeChart;
struct CircuitDiagramTexts;
}

namespace tavrel::reports {

// A document's description: its title and creating program (document information), its author
// (the dealer or the maker) and subject (the model) in the XMP metadata as well.
struct DocumentInfo {
    std::string title, author, subject, creator;
};

// The XMP metadata packet of a document (UTF-8 XML).
std::string XmpMetadata(const DocumentInfo& info);

// Where the pages go. begin() opens the document with the first page; newPage() starts another;
// end() finishes it (a file is complete only then); abort() drops everything written.
class ReportDevice {
public:
    virtual ~ReportDevice() = default;
    virtual bool begin() = 0;
    virtual bool newPage() = 0;
    virtual bool end() = 0;
    virtual void abort() = 0;
    virtual QPainter& painter() = 0;
    // Page size in device units and the device's resolution (dots per inch).
    virtual QSizeF pageSize() const = 0;
    virtual int resolution() const = 0;
    virtual std::string error() const { return {}; }
    // What the document is about, set before begin(): a PDF file carries it in its document
    // information and XMP metadata; other devices ignore it.
    virtual void setDocumentInfo(const DocumentInfo&) {}
};

// A PDF file of A4 pages, written to a temporary file beside the target and moved into place by
// end(); nothing is left behind after a failure or abort().
std::unique_ptr<ReportDevice> MakePdfDevice(const std::string& path, bool landscape = false);
// Pages painted into images (A4 at `dpi`), for tests and previews.
class ImageDevice;
std::unique_ptr<ImageDevice> MakeImageDevice(int dpi = 100, bool landscape = false);
// A printer set up by the caller (the print dialog belongs to the window).
std::unique_ptr<ReportDevice> MakePrinterDevice(QPrinter& printer);

class ImageDevice : public ReportDevice {
public:
    ImageDevice(int dpi, bool landscape);
    ~ImageDevice() override;
    bool begin() override;
    bool newPage() override;
    bool end() override;
    void abort() override;
    QPainter& painter() override { return painter_; }
    QSizeF pageSize() const override;
    int resolution() const override { return dpi_; }
    const std::vector<QImage>& pages() const { return pages_; }

private:
    int dpi_;
    bool landscape_;
    std::vector<QImage> pages_;
    QPainter painter_;
};

enum class Align { Left, Centre, Right };

// The report's font face: "Arial" and the other faces the settings name resolve to installed
// metric-compatible faces (Liberation), so that text widths are those the layout expects.
std::string ResolveFontFamily(const std::string& name);

class ReportCanvas {
public:
    ReportCanvas(ReportDevice& device, std::string fontName);

    ReportDevice& device() { return device_; }
    QPainter& painter() { return device_.painter(); }

    // Page geometry: column unit = width ÷ 7, row unit = height ÷ 11.25, the left margin in column
    // units, the line height as a multiple of the height of "My"; the first line at 0.25 rows.
    void setupPage(double marginColumns = 0.6, double lineFactor = 1.5);
    // Starts a new page (not before the first section) and sets the font again. A section
    // starts without a running head: it draws its own header line.
    bool startSection(double marginColumns = 0.6, double lineFactor = 1.5);
    // Ends the page (its page number) and starts the next page of the same section, with the
    // same geometry and, when `withHead`, the section's header line repeated at its top.
    bool continuePage(bool withHead = true);
    // Ends the last page (its page number); called once before the device's end().
    void finishDocument();
    // The number of the current page, from 1 over the whole document.
    int pageNumber() const { return page_; }
    // The current page carries no page number (a cover picture over the whole page).
    void omitPageNumber() { numberThisPage_ = false; }

    // The header line in 16 points (left, centre at x = 3, right-aligned at x = 6) with a rule
    // below: the model and refrigerant of a sheet. It is the running head that continuePage()
    // repeats on the pages that follow.
    void headerLine(const std::string& left, const std::string& centre, const std::string& right);

    void setFont(double points, bool bold = false);
    double fontPoints() const { return points_; }
    bool fontBold() const { return bold_; }
    // The line height of the current font (lineFactor × height of "My").
    double lineHeightOf() const;

    double width() const { return pageWidth_; }
    double height() const { return pageHeight_; }
    double column() const { return column_; }
    double row() const { return row_; }
    double margin() const { return margin_; }
    double lineHeight() const { return lineHeight_; }
    double y() const { return y_; }
    void setY(double y) { y_ = y; }
    void setLineHeight(double h) { lineHeight_ = h; }
    void advance(double lines = 1.0) { y_ += lines * lineHeight_; }
    // Device x of a position in column units from the margin.
    double X(double x) const { return margin_ + x * column_; }

    double textWidth(const std::string& text) const;
    double textHeight(const std::string& text) const;

    // Text at a device point (its top left corner), aligned at x.
    void textAt(double x, double y, const std::string& text, Align align = Align::Left);
    // Writes a line at x (column units) and advances one line.
    void writeLine(double x, const std::string& text, Align align = Align::Left);
    // Goes back one line first, so several texts share a line.
    void writeOnPrevious(double x, const std::string& text, Align align = Align::Left);
    // Main text, then `index` in 7 points lowered by half a line; advances one line.
    void writeIndexed(double x, const std::string& text, const std::string& index, Align align = Align::Left);

    // Pen width in points (scaled with the resolution).
    void setPenWidth(double points);
    void line(double x0, double y0, double x1, double y1);  // device units
    // A horizontal rule across the text columns at the current line.
    void rule(double fromColumn = 0.0, double toColumn = 6.0);
    void rectangle(const QRectF& rect);
    // A bitmap stretched into `rect`, with `transparent` (an RGB colour) left out.
    void drawBitmap(const QRectF& rect, const QImage& bitmap, QRgb transparent);
    void drawBitmap(const QRectF& rect, const QImage& bitmap);
    // A picture scaled to fill `rect` keeping its aspect ratio, centred.
    void drawFitted(const QRectF& rect, const QImage& picture);
    // The envelope chart in print style with bold labels.
    void drawChart(const QRectF& rect, const EnvelopeChart& chart);
    // The circuit diagram with its labels, in the report's font, scaled into `rect`.
    void drawCircuit(const QRectF& rect, const CircuitDiagramTexts& texts);

private:
    void applyFont();
    void drawPageNumber();
    ReportDevice& device_;
    std::string family_;
    double points_ = 10.0;
    bool bold_ = false;
    double pageWidth_ = 0, pageHeight_ = 0, column_ = 0, row_ = 0, margin_ = 0, lineHeight_ = 0, y_ = 0;
    double lineFactor_ = 1.5, marginColumns_ = 0.6;
    bool firstSection_ = true;
    int page_ = 1;
    bool numberThisPage_ = true;
    struct Head {
        std::string left, centre, right;
    };
    std::optional<Head> head_;
};

// A number as reports write it: converted to the unit system, rounded to its step and written in
// fixed notation with the kind's decimals ("--" when not a finite number).
std::string ReportNumber(int kind, int unitSystem, double si);

// The bitmap resources of the reports (logos, the preliminary-data overlay) and the cover
// pictures, from the "Reports" folder of the program folder; a missing file gives a null image.
QImage ReportPicture(const std::string& programFolder, const std::string& name);

}  // namespace tavrel::reports
