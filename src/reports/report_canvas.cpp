/*
 * Puts report pages on one of three devices and gives the canvas that composes them. A PDF file
 * goes through a checked file device, a printer is driven in place, and the image device paints A4
 * images. ReportCanvas draws through whichever device it is given: it keeps the page geometry and
 * the current line `y_`, writes text relative to that line, and numbers each page just before the
 * next one starts. The call order is begin(), then startSection() for each section, continuePage()
 * for overflow, finishDocument(), and end(). The file also builds XMP metadata, resolves the font
 * face, formats numbers and loads the report pictures.
 */
#include "reports/report_canvas.h"
#include "reports/report_composer.h"

#include "reports/checked_output.h"

#include "core/translation.h"
#include "core/units.h"
#include "engine/views/circuit_diagram.h"
#include "engine/views/envelope_chart.h"

#include <QFile>
#include <cstdlib>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>

#include <fmt/format.h>

#include <cmath>
#include <map>

namespace tavrel::reports {

namespace {

// ImageDevice sizes its pages from the A4 millimetres. The PDF resolution also scales pen widths:
// 0.5 pt becomes 0.5 × 600 ÷ 72 ≈ 4.17 device units.
constexpr double kA4WidthMm = 210.0, kA4HeightMm = 297.0;
constexpr int kPdfResolution = 600;

// PDF pages through the checked writer: every write is checked, and the file appears under its
// name only when the document is done; a failure at any step leaves no file and names the reason.
class PdfDevice : public ReportDevice {
public:
    PdfDevice(std::string path, bool landscape) : path_(std::move(path)), landscape_(landscape) {}
    // If end() has already run, file_ and writer_ are null and the painter is inactive, so abort()
    // does nothing. Otherwise a document that was never finished is discarded.
    ~PdfDevice() override { abort(); }

    // The file is opened before the writer is built over it. Resolution, metadata and the
    // zero-margin A4 layout are set before the painter begins, so the first page already has them.
    bool begin() override {
        file_ = std::make_unique<CheckedFileDevice>(path_);
        if (!file_->openForWriting()) {
            error_ = file_->error();
            file_.reset();
            return false;
        }
        writer_ = std::make_unique<QPdfWriter>(file_.get());
        writer_->setResolution(kPdfResolution);
        // This falls back to the same default creator that XmpMetadata uses, so the document
        // information and the XMP packet agree.
        writer_->setCreator(info_.creator.empty() ? QStringLiteral("Tavrel") : QString::fromStdString(info_.creator));
        writer_->setTitle(QString::fromStdString(info_.title));
        writer_->setDocumentXmpMetadata(QByteArray::fromStdString(XmpMetadata(info_)));
        writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                           landscape_ ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        if (!painter_.begin(writer_.get())) {
            // A painter failure with no file error gets a generic message. abort() then discards
            // whatever was written.
            error_ = file_->error().empty() ? "cannot write " + path_ + ": cannot start the document" : file_->error();
            abort();
            return false;
        }
        return true;
    }
    // This fails before begin(), after end(), or once the file has recorded a write error, so a
    // failed write stops the composition at the next page instead of only at end().
    bool newPage() override { return writer_ && writer_->newPage() && file_->error().empty(); }
    bool end() override {
        if (!writer_) return false;
        // Ending the painter finishes the PDF into the file. The writer is released before
        // commit() so nothing writes after it.
        painter_.end();
        writer_.reset();
        // The device remembers the first write that failed, the final one included.
        if (!file_->commit()) {
            error_ = file_->error();
            file_.reset();
            return false;
        }
        file_.reset();
        return true;
    }
    // Each step checks or resets its member, so a second call, e.g. abort() followed by the
    // destructor, finds nothing left to do.
    void abort() override {
        if (painter_.isActive()) painter_.end();
        writer_.reset();
        if (file_) file_->discard();
        file_.reset();
    }
    QPainter& painter() override { return painter_; }
    QSizeF pageSize() const override {
        // This dereferences writer_, so it holds only between a successful begin() and end().
        return {static_cast<double>(writer_->width()), static_cast<double>(writer_->height())};
    }
    int resolution() const override { return kPdfResolution; }
    // A stored error comes first. Otherwise it reports whatever the open file has recorded.
    std::string error() const override { return error_.empty() && file_ ? file_->error() : error_; }
    void setDocumentInfo(const DocumentInfo& info) override { info_ = info; }

private:
    DocumentInfo info_;
    std::string path_;
    bool landscape_;
    std::unique_ptr<CheckedFileDevice> file_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    std::string error_;
};

// Holds the caller's printer by reference, so the printer must outlive the device.
class PrinterDevice : public ReportDevice {
public:
    explicit PrinterDevice(QPrinter& printer) : printer_(printer) {}
    ~PrinterDevice() override {
        // The painter is still active only when end() was never called, so only an unfinished job
        // is aborted.
        if (painter_.isActive()) abort();
    }
    bool begin() override {
        // Full-page mode puts the origin at the paper's edge, matching the zero margins of the PDF
        // pages.
        printer_.setFullPage(true);
        return painter_.begin(&printer_);
    }
    bool newPage() override { return printer_.newPage(); }
    bool end() override { return painter_.end(); }
    void abort() override {
        printer_.abort();
        if (painter_.isActive()) painter_.end();
    }
    QPainter& painter() override { return painter_; }
    QSizeF pageSize() const override { return {static_cast<double>(printer_.width()), static_cast<double>(printer_.height())}; }
    int resolution() const override { return printer_.resolution(); }
    void setDocumentInfo(const DocumentInfo& info) override { printer_.setDocName(QString::fromStdString(info.title)); }

private:
    QPrinter& printer_;
    QPainter painter_;
};

}  // namespace

namespace {

// Escapes the four XML characters. It drops bytes below 0x20 except tab, which includes newline
// and carriage return, and passes bytes from 0x80 unchanged so UTF-8 text stays whole. Example:
// "A&B\n" becomes "A&amp;B".
std::string XmlEscaped(const std::string& text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default:
                // Control characters have no place in XML 1.0.
                if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\t') out += ch;
        }
    }
    return out;
}

// An XMP language alternative (the x-default entry).
std::string Alternative(const std::string& name, const std::string& text) {
    // `name` is inserted unescaped; the callers pass fixed element names.
    return "   <" + name + "><rdf:Alt><rdf:li xml:lang=\"x-default\">" + XmlEscaped(text) + "</rdf:li></rdf:Alt></" + name + ">\n";
}

}  // namespace

// The title is always written, even when empty. Author and subject appear only when set, the
// subject both as description and as a one-item keyword bag. The creator is written as both
// creator tool and producer.
std::string XmpMetadata(const DocumentInfo& info) {
    const std::string creator = info.creator.empty() ? std::string("Tavrel") : info.creator;
    std::string xmp = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                      " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                      "  <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
                      "    xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n";
    xmp += Alternative("dc:title", info.title);
    if (!info.author.empty()) xmp += "   <dc:creator><rdf:Seq><rdf:li>" + XmlEscaped(info.author) + "</rdf:li></rdf:Seq></dc:creator>\n";
    if (!info.subject.empty()) {
        xmp += Alternative("dc:description", info.subject);
        xmp += "   <dc:subject><rdf:Bag><rdf:li>" + XmlEscaped(info.subject) + "</rdf:li></rdf:Bag></dc:subject>\n";
    }
    xmp += "   <xmp:CreatorTool>" + XmlEscaped(creator) + "</xmp:CreatorTool>\n";
    xmp += "   <pdf:Producer>" + XmlEscaped(creator) + "</pdf:Producer>\n";
    xmp += "  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
    return xmp;
}

std::unique_ptr<ReportDevice> MakePdfDevice(const std::string& path, bool landscape) {
    return std::make_unique<PdfDevice>(path, landscape);
}
// Returns the concrete type so callers can read pages() after end().
std::unique_ptr<ImageDevice> MakeImageDevice(int dpi, bool landscape) { return std::make_unique<ImageDevice>(dpi, landscape); }
std::unique_ptr<ReportDevice> MakePrinterDevice(QPrinter& printer) { return std::make_unique<PrinterDevice>(printer); }

ImageDevice::ImageDevice(int dpi, bool landscape) : dpi_(dpi), landscape_(landscape) {}
ImageDevice::~ImageDevice() {
    if (painter_.isActive()) painter_.end();
}

QSizeF ImageDevice::pageSize() const {
    // At 100 dpi portrait this gives 210 ÷ 25.4 × 100 = 826.8 → 827 by 297 ÷ 25.4 × 100 = 1169.3 →
    // 1169; landscape swaps the two.
    const double w = std::round(kA4WidthMm / 25.4 * dpi_), h = std::round(kA4HeightMm / 25.4 * dpi_);
    return landscape_ ? QSizeF(h, w) : QSizeF(w, h);
}

bool ImageDevice::begin() {
    // Pages from an earlier run are dropped, so the vector holds only this document.
    pages_.clear();
    return newPage();
}

bool ImageDevice::newPage() {
    // The painter must leave the previous image before push_back, which may reallocate the vector
    // and move the images it points into.
    if (painter_.isActive()) painter_.end();
    const QSizeF size = pageSize();
    QImage page(static_cast<int>(size.width()), static_cast<int>(size.height()), QImage::Format_RGB32);
    // 100 dpi gives 100 ÷ 0.0254 ≈ 3937 dots per metre.
    page.setDotsPerMeterX(static_cast<int>(std::lround(dpi_ / 0.0254)));
    page.setDotsPerMeterY(static_cast<int>(std::lround(dpi_ / 0.0254)));
    // A new RGB32 image is uninitialised, so it is filled white before painting.
    page.fill(Qt::white);
    pages_.push_back(std::move(page));
    return painter_.begin(&pages_.back());
}

bool ImageDevice::end() {
    // The pages are kept for pages(); only abort() clears them.
    if (painter_.isActive()) painter_.end();
    return true;
}

void ImageDevice::abort() {
    if (painter_.isActive()) painter_.end();
    pages_.clear();
}

std::string ResolveFontFamily(const std::string& name) {
    // Keys are lower-case, because the given name is lowered before lookup.
    static const std::map<std::string, std::string> kStandIns = {
        {"arial", "Liberation Sans"},       {"helvetica", "Liberation Sans"},  {"times new roman", "Liberation Serif"},
        {"times", "Liberation Serif"},      {"courier new", "Liberation Mono"}, {"courier", "Liberation Mono"},
        {"arial narrow", "Liberation Sans Narrow"}};
    const QStringList families = QFontDatabase::families();
    std::string lowered;
    for (char c : name) lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto standIn = kStandIns.find(lowered);
    // A stand-in is preferred over an installed face of the same name only when the name itself
    // is not installed: fontconfig would otherwise answer with any face it likes.
    if (!name.empty() && families.contains(QString::fromStdString(name), Qt::CaseInsensitive)) return name;
    if (standIn != kStandIns.end() && families.contains(QString::fromStdString(standIn->second))) return standIn->second;
    if (families.contains(QStringLiteral("Liberation Sans"))) return "Liberation Sans";
    return name.empty() ? "Sans Serif" : name;
}

ReportCanvas::ReportCanvas(ReportDevice& device, std::string fontName)
    : device_(device), family_(ResolveFontFamily(fontName)) {}

void ReportCanvas::applyFont() {
    QFont font(QString::fromStdString(family_));
    font.setPointSizeF(points_);
    font.setBold(bold_);
    font.setStyleStrategy(QFont::PreferOutline);
    painter().setFont(font);
}

void ReportCanvas::setFont(double points, bool bold) {
    points_ = points;
    bold_ = bold;
    applyFont();
}

// This measures with the painter's current font, so the result changes with setFont(). Example:
// "My" 100 units high × 1.5 gives 150.
double ReportCanvas::lineHeightOf() const { return lineFactor_ * textHeight("My"); }

// Splits the page into 7 columns and 11.25 rows. A4 portrait at 600 dpi is about 4960 units wide,
// giving a column of about 709 and a 0.6 margin of about 425. The font is set to 10 points before
// lineHeight_ is measured, and lineHeight_ stays at that value through later font changes unless
// setLineHeight() is called.
void ReportCanvas::setupPage(double marginColumns, double lineFactor) {
    const QSizeF size = device_.pageSize();
    pageWidth_ = size.width();
    pageHeight_ = size.height();
    column_ = pageWidth_ / 7.0;
    row_ = pageHeight_ / 11.25;
    margin_ = marginColumns * column_;
    marginColumns_ = marginColumns;
    lineFactor_ = lineFactor;
    setFont(10.0, false);
    lineHeight_ = lineHeightOf();
    y_ = 0.25 * row_;
    setPenWidth(0.5);
}

bool ReportCanvas::startSection(double marginColumns, double lineFactor) {
    // The first section draws on the page begin() opened. Each later section first numbers the
    // page it leaves.
    if (!firstSection_) {
        drawPageNumber();
        if (!device_.newPage()) return false;
        ++page_;
    }
    firstSection_ = false;
    numberThisPage_ = true;
    // Clearing the head stops continuePage() from repeating the previous section's header until
    // this section calls headerLine().
    head_.reset();
    setupPage(marginColumns, lineFactor);
    return true;
}

bool ReportCanvas::continuePage(bool withHead) {
    drawPageNumber();
    if (!device_.newPage()) return false;
    ++page_;
    numberThisPage_ = true;
    setupPage(marginColumns_, lineFactor_);
    if (withHead && head_) {
        // A copy is passed because headerLine() reassigns head_, which its reference arguments
        // would otherwise point into.
        const Head head = *head_;
        headerLine(head.left, head.centre, head.right);
    }
    return true;
}

void ReportCanvas::finishDocument() { drawPageNumber(); }

void ReportCanvas::drawPageNumber() {
    // Clearing the flag first means each page is numbered at most once, and omitPageNumber()
    // suppresses it.
    if (!numberThisPage_) return;
    numberThisPage_ = false;
    // In 8 points at the right of the page's last line, below the foot lines and the dealer block.
    const double keepPoints = points_;
    const bool keepBold = bold_;
    // The font and pen are restored afterwards because textAt() replaces the pen and the caller's
    // line may continue.
    const QPen keepPen = painter().pen();
    setFont(8.0, false);
    const std::string text = Translate("strPage") + " " + std::to_string(page_);
    textAt(X(6), row_ * 11.15 - 0.15 * lineHeightOf(), text, Align::Right);
    setFont(keepPoints, keepBold);
    painter().setPen(keepPen);
}

void ReportCanvas::headerLine(const std::string& left, const std::string& centre, const std::string& right) {
    head_ = Head{left, centre, right};
    setFont(16.0, false);
    const double top = y_;
    textAt(X(0), top, left, Align::Left);
    textAt(X(3), top, centre, Align::Centre);
    textAt(X(6), top, right, Align::Right);
    // The rule sits 1.3 heights of "My" in 16 points below the top. The half-line gap after it
    // uses lineHeight_, measured at 10 points.
    y_ = top + textHeight("My") * 1.3;
    setPenWidth(1.0);
    line(X(0), y_, X(6), y_);
    setFont(10.0, false);
    y_ += lineHeight_ * 0.5;
}

double ReportCanvas::textWidth(const std::string& text) const {
    return device_.painter().fontMetrics().horizontalAdvance(QString::fromStdString(text));
}

double ReportCanvas::textHeight(const std::string& text) const {
    // This gives the font's full line height when the text has a non-empty bounding rectangle, and
    // 0 otherwise, e.g. for empty text.
    return device_.painter().fontMetrics().boundingRect(QString::fromStdString(text)).height() > 0
               ? device_.painter().fontMetrics().height()
               : 0.0;
}

void ReportCanvas::textAt(double x, double y, const std::string& text, Align align) {
    if (text.empty()) return;
    const QString s = QString::fromStdString(text);
    // Metrics on the painter's device give widths in device units. `y` is the text's top, so the
    // baseline is placed at y + ascent.
    const QFontMetricsF fm(painter().font(), painter().device());
    double left = x;
    if (align == Align::Centre) left = x - fm.horizontalAdvance(s) / 2.0;
    if (align == Align::Right) left = x - fm.horizontalAdvance(s);
    // This replaces the pen, which loses any width set by setPenWidth(). That is why headerLine()
    // and rule() set the width again after writing.
    painter().setPen(QPen(Qt::black));
    painter().drawText(QPointF(left, y + fm.ascent()), s);
}

void ReportCanvas::writeLine(double x, const std::string& text, Align align) {
    textAt(X(x), y_, text, align);
    y_ += lineHeight_;
}

void ReportCanvas::writeOnPrevious(double x, const std::string& text, Align align) {
    y_ -= lineHeight_;
    writeLine(x, text, align);
}

void ReportCanvas::writeIndexed(double x, const std::string& text, const std::string& index, Align align) {
    const double left = X(x);
    textAt(left, y_, text, align);
    // The index starts at the main text's right edge: the end of left-aligned text, half its width
    // past x when centred, and x itself when right-aligned. It keeps the bold setting.
    double after = left + textWidth(text);
    if (align == Align::Centre) after = left + textWidth(text) / 2.0;
    if (align == Align::Right) after = left;
    const double keep = points_;
    const bool keepBold = bold_;
    setFont(7.0, keepBold);
    textAt(after, y_ + lineHeight_ / 2.0, index);
    setFont(keep, keepBold);
    y_ += lineHeight_;
}

void ReportCanvas::setPenWidth(double points) {
    QPen pen(Qt::black);
    // Example: 0.5 pt at 96 dpi is 0.67 device units.
    pen.setWidthF(points * device_.resolution() / 72.0);
    painter().setPen(pen);
    painter().setBrush(Qt::NoBrush);
}

void ReportCanvas::line(double x0, double y0, double x1, double y1) {
    QPen pen = painter().pen();
    pen.setColor(Qt::black);
    painter().setPen(pen);
    painter().drawLine(QPointF(x0, y0), QPointF(x1, y1));
}

void ReportCanvas::rule(double fromColumn, double toColumn) {
    // The rule lies a quarter line above the current line, inside the line just written, and is
    // always 0.5 pt.
    const double y = y_ - lineHeight_ * 0.25;
    setPenWidth(0.5);
    line(X(fromColumn), y, X(toColumn), y);
}

void ReportCanvas::rectangle(const QRectF& rect) {
    painter().setBrush(Qt::NoBrush);
    painter().drawRect(rect);
}

void ReportCanvas::drawBitmap(const QRectF& rect, const QImage& bitmap, QRgb transparent) {
    if (bitmap.isNull()) return;
    QImage image = bitmap.convertToFormat(QImage::Format_ARGB32);
    // Only the RGB bits are compared, so the key matches whatever the pixel's alpha. Matching
    // pixels become fully transparent. The caller's image is untouched because a converted copy is
    // changed.
    const QRgb key = transparent & 0xFFFFFFu;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFFu) == key) line[x] = 0;
    }
    drawBitmap(rect, image);
}

void ReportCanvas::drawBitmap(const QRectF& rect, const QImage& bitmap) {
    if (bitmap.isNull()) return;
    painter().save();
    painter().setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter().drawImage(rect, bitmap);
    painter().restore();
}

void ReportCanvas::drawFitted(const QRectF& rect, const QImage& picture) {
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) return;
    // Example: a 600×300 rect and a 200×200 picture give scale min(3, 1.5) = 1.5, so 300×300 is
    // drawn with 150 left on each side.
    const double scale = std::min(rect.width() / picture.width(), rect.height() / picture.height());
    const QSizeF size(picture.width() * scale, picture.height() * scale);
    const QPointF topLeft(rect.center().x() - size.width() / 2.0, rect.center().y() - size.height() / 2.0);
    drawBitmap(QRectF(topLeft, size), picture);
}

void ReportCanvas::drawChart(const QRectF& rect, const EnvelopeChart& chart) {
    // The chart is laid out as on a 96-dpi screen and scaled to the device, so its pens, gaps
    // and labels keep their proportions at any resolution.
    const double scale = device_.resolution() / 96.0;
    QPainter& p = painter();
    p.save();
    p.translate(rect.topLeft());
    p.scale(scale, scale);
    QFont font(QString::fromStdString(family_));
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    const QRect logical(0, 0, static_cast<int>(rect.width() / scale), static_cast<int>(rect.height() / scale));
    PaintEnvelopeChart(p, logical, chart, EnvelopeChartStyle::Print);
    p.restore();
    applyFont();
}

void ReportCanvas::drawCircuit(const QRectF& rect, const CircuitDiagramTexts& texts) {
    // The diagram sets its own font and pen on the painter, so the canvas font and 0.5 pt pen are
    // applied again afterwards.
    PaintCircuitDiagram(painter(), rect, texts, true, family_);
    applyFont();
    setPenWidth(0.5);
}

std::string ReportNumber(int kind, int unitSystem, double si) {
    const double display = ConvertToDisplay(kind, unitSystem, si);
    if (!std::isfinite(display)) return "--";
    const double rounded = RoundToStep(kind, unitSystem, display);
    const int decimals = DecimalsFor(kind, unitSystem, display);
    std::string text = fmt::format("{:.{}f}", rounded, decimals);
    // A result that rounds to zero but keeps its sign, such as -0.04 at one decimal giving "-0.0",
    // loses the minus and prints "0.0".
    if (text.rfind("-", 0) == 0 && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

WorkbookCell ReportFigure(int kind, int unitSystem, double si, bool noted) {
    const double display = ConvertToDisplay(kind, unitSystem, si);
    if (!std::isfinite(display)) return WorkbookCell::Text("--");
    const int decimals = DecimalsFor(kind, unitSystem, display);
    // The number the printed text reads, not the rounding's nearest float: 2.03, never 2.0299999.
    const std::string text = fmt::format("{:.{}f}", RoundToStep(kind, unitSystem, display), decimals);
    // Parsing the printed text back makes the stored number equal what the text shows. The
    // decimals and the `noted` mark go with it into the cell.
    const double shown = std::strtod(text.c_str(), nullptr) + 0.0;  // + 0.0: never a negative zero
    return WorkbookCell::Number(shown, decimals, noted);
}

QImage ReportPicture(const std::string& programFolder, const std::string& name) {
    const QString path = QString::fromStdString(programFolder) + QStringLiteral("/Reports/") + QString::fromStdString(name);
    QImage image;
    // A missing or unreadable file leaves the image null, and the draw calls skip null images.
    if (QFileInfo::exists(path)) image.load(path);
    return image;
}

}  // namespace tavrel::reports
