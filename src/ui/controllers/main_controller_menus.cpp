// The main controller: the technical notes, the menus (units, language, on-line pages, help) and
// the drawing.
#include "ui/controllers/main_controller.h"
#include "ui/controllers/main_controller_internal.h"

#include "ui/controllers/operating_point.h"
#include "ui/controllers/refprop_view.h"

#include "core/folders.h"
#include "core/ini_file.h"
#include "core/translation.h"
#include "core/units.h"
#include "core/version.h"
#include "database/catalogue_source.h"
#include "engine/heat_pump.h"
#include "engine/sepr.h"
#include "engine/unit.h"
#include "engine/valve.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"
#include "ui/controllers/detail_views.h"
#include "ui/controllers/iplv_window.h"
#include "ui/controllers/scop_window.h"
#include "ui/controllers/hp_season_window.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <iterator>

namespace tavrel::ui {

using namespace main_detail;

void MainController::loadNotes(const std::string& page) {
    // The page name is stored even when its file is missing. The text and folder are cleared
    // first, so a missing or unreadable file leaves both empty.
    notesPage_ = page;
    notesHtml_.clear();
    notesFolder_.clear();
    auto path = NotesFile(page);
    if (!path) return;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return;
    // The whole file is read as raw bytes and then converted to UTF-8.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    notesHtml_ = toUtf8FromFileText(bytes);
    const auto slash = path->find_last_of('/');
    // The folder keeps its trailing slash: "/x/notes/index.htm" gives "/x/notes/". Only '/' is
    // treated as a separator.
    notesFolder_ = slash == std::string::npos ? std::string() : path->substr(0, slash + 1);
}

void MainController::onNotesLink(const std::string& anchor) {
    // Absolute http and https links go to the system browser, and an error is shown when it cannot
    // be opened.
    if (anchor.rfind("http://", 0) == 0 || anchor.rfind("https://", 0) == 0) {
        if (!services_.openUrl(anchor)) services_.showError(Translate("strNoBrowser"));
        return;
    }
    std::string page = anchor;
    // A leading '#' is dropped, so "#cuindex" loads the page "cuindex".
    if (!page.empty() && page.front() == '#') page.erase(0, 1);
    if (!IsPlainPageName(page)) return;  // only plain page names become file names
    loadNotes(page);
}

// ---------------------------------------------------------------------------------------------
// Menus

void MainController::onUnitSystem(int unitSystem) {
    // Only unit systems 1 to 3 are accepted, and choosing the current one does nothing.
    if (unitSystem == unitSystem_ || unitSystem < 1 || unitSystem > 3) return;
    unitSystem_ = unitSystem;
    if (pointProblem_.invalid()) {
        // The cause quotes its limit in the display units.
        pointProblem_ = CheckOperatingPoint(conditions_, refrigerant_ ? refrigerant_->properties.get() : nullptr, completeResult_,
                                            productMode_, unitSystem_);
        ShowModelStatus(0);
    }
}

void MainController::onLanguageChanged() {
    // The language setting keeps its old value when no language file is current.
    if (!CurrentLanguageFile().empty()) settings_.language = CurrentLanguageFile();
    // The notes page follows the product mode. The later tests override the default "index", and
    // modes 0 and 2 keep it.
    std::string page = "index";
    if (productMode_ == 1) page = "cuindex";
    if (modeIn(productMode_, 3, 6)) page = "vindex";
    if (productMode_ == 7 || productMode_ == 8) page = "hpindex";
    loadNotes(page);
    ShowModelStatus(statusOf(current_));
    if (projectPath_.empty())
        title_ = Translate("strTavrel");
    else
        setTitleForProject();
}

void MainController::openOnline(const std::string& entry) {
    std::string url;
    if (entry == "mnuTavrel8")
        url = kOnlineSelection;
    else if (entry == "mnuWebSite")
        url = kWebSite;
    else if (entry == "mnuDownload")
        url = kDownloads;
    else if (entry == "btnDwnldDraw") {
        // Valve modes 3 to 6 get no drawing collection link; the command returns without a
        // message.
        if (modeIn(productMode_, 3, 6)) return;
        url = kDrawingCollection;
    } else if (entry == "btn3Ddraw") {
        // The 3D address is built from the drawing's file name, so a model without one gets a
        // message instead.
        const DrawingLookup drawing = FindDrawing(store_, current_, productMode_);
        if (drawing.fileName.empty()) {
            services_.showMessage("No drawing found");
            return;
        }
        url = kDrawings3D + drawing.fileName;
    } else {
        return;
    }
    if (!services_.openUrl(url)) services_.showError(Translate("strNoBrowser"));
}

int MainController::helpContext() const {
    // The product mode is checked before the tab, so heat pump and valve modes get their own
    // context on every tab. Other modes use the tab, falling back to 1.
    if (productMode_ == 7 || productMode_ == 8) return 21;
    if (modeIn(productMode_, 3, 6)) return 19;
    if (activeTab_ == kTabTable) return 12;
    if (activeTab_ == kTabEnvelope) return 7;
    if (activeTab_ == kTabDrawing) return 13;
    return 1;
}

void MainController::showHelp(bool atContext) { services_.showHelp(atContext ? helpContext() : 0); }

void MainController::printDrawing() {
    const DrawingLookup drawing = FindDrawing(store_, current_, productMode_);
    // Only a drawing in the Ready state is printed; any other state does nothing.
    if (drawing.state == DrawingState::Ready) services_.printPdf(drawing.path);
}

void MainController::saveDrawing() {
    const DrawingLookup drawing = FindDrawing(store_, current_, productMode_);
    if (drawing.state != DrawingState::Ready) return;
    auto target = services_.saveDrawingPath(documentsFolder(), drawing.fileName);
    if (!target) return;
    std::ifstream in(drawing.path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    // Reading to the end sets eof, which is accepted. A failure without eof, such as a file that
    // did not open, is reported as unreadable.
    if (!in.good() && !in.eof()) {
        services_.showError("The drawing could not be read: " + drawing.path);
        return;
    }
    // When the writer gives no error text, a general message naming the target path is shown
    // instead.
    if (!writeFileAtomically(*target, bytes, &error)) {
        services_.showError(error.empty() ? "The drawing could not be written: " + *target : error);
        return;
    }
    services_.showMessage(textOr("strDrawOutput", "Drawing output to") + " " + *target);
}

}  // namespace tavrel::ui
