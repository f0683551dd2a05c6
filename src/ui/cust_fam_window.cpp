#include "ui/cust_fam_window.h"
#include "ui/window_fit.h"

#include "core/translation.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavrel::ui {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }
QString txt(const char* key) { return qs(Translate(key)); }

}  // namespace

TfrmAddFam::TfrmAddFam(QWidget* parent) : QDialog(parent) {
    setObjectName("frmAddFam");
    setWindowTitle(txt("strAddFamCaption"));
    auto* top = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    auto* lblName = new QLabel(txt("lblFamName"), this);
    lblName->setObjectName("lblFamName");
    nameRow->addWidget(lblName);
    edName_ = new QLineEdit(this);
    edName_->setObjectName("edName");
    edName_->setMaxLength(40);
    nameRow->addWidget(edName_, 1);
    top->addLayout(nameRow);
    auto* box = new QGroupBox(txt("lblFamCategory"), this);
    box->setObjectName("grpCategory");
    auto* grid = new QGridLayout(box);
    auto* scroll = new QLabel(txt("lblFamScroll"), box);
    scroll->setObjectName("lblFamScroll");
    auto* zpt = new QLabel(txt("lblFamZpt"), box);
    zpt->setObjectName("lblFamZpt");
    category_ = new QButtonGroup(this);
    const char* keys[] = {"strCompCatScrollAC", "strCompCatScrollRef", "strCompCatZptAC"};
    const char* names[] = {"radCatScrollAC", "radCatScrollRef", "radCatZptAC"};
    grid->addWidget(scroll, 0, 0);
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(txt(keys[i]), box);
        r->setObjectName(names[i]);
        category_->addButton(r, i);
        if (i == 2) grid->addWidget(zpt, 3, 0);
        grid->addWidget(r, i < 2 ? i + 1 : 4, 0);
    }
    category_->button(0)->setChecked(true);
    top->addWidget(box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    top->addWidget(buttons);
    FitWindow(this);
}

void TfrmAddFam::setName(const QString& name) { edName_->setText(name); }
void TfrmAddFam::setCategory(int category) {
    if (auto* b = category_->button(category)) b->setChecked(true);
}
std::pair<std::string, int> TfrmAddFam::entry() const { return {edName_->text().toStdString(), category_->checkedId()}; }

TfrmCustFam::TfrmCustFam(UiServices& services, db::TdataStore& store, std::vector<const db::ModelEntry*> available, QWidget* parent)
    : QDialog(parent), controller_(services, store, std::move(available)) {
    setObjectName("frmCustFam");
    askNewFamily = [this]() -> std::optional<std::pair<std::string, int>> {
        TfrmAddFam dialog(this);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.entry();
    };
    auto* top = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    auto* lblFamily = new QLabel(txt("lblCustFamily"), this);
    lblFamily->setObjectName("lblCustFamily");
    head->addWidget(lblFamily);
    familyBox_ = new QComboBox(this);
    familyBox_->setObjectName("familyBox");
    familyBox_->setMinimumWidth(200);
    head->addWidget(familyBox_, 1);
    btnNew_ = new QPushButton(txt("btnNewCustFam"), this);
    btnNew_->setObjectName("btnNewCustFam");
    head->addWidget(btnNew_);
    top->addLayout(head);

    auto* lists = new QGridLayout;
    auto* lblAvailable = new QLabel(txt("lblAvailable"), this);
    lblAvailable->setObjectName("lblAvailable");
    auto* lblChosen = new QLabel(txt("lblChosen"), this);
    lblChosen->setObjectName("lblChosen");
    lists->addWidget(lblAvailable, 0, 0);
    lists->addWidget(lblChosen, 0, 2);
    lstAvailable_ = new QListWidget(this);
    lstAvailable_->setObjectName("lstAvailable");
    lstAvailable_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstChosen_ = new QListWidget(this);
    lstChosen_->setObjectName("lstChosen");
    lstChosen_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lists->addWidget(lstAvailable_, 1, 0);
    auto* middle = new QVBoxLayout;
    btnAdd_ = new QPushButton(txt("btnAddMembers"), this);
    btnAdd_->setObjectName("btnAddMembers");
    btnDelete_ = new QPushButton(txt("btnDelete"), this);
    btnDelete_->setObjectName("btnDelete");
    middle->addStretch(1);
    middle->addWidget(btnAdd_);
    middle->addWidget(btnDelete_);
    middle->addStretch(1);
    lists->addLayout(middle, 1, 1);
    lists->addWidget(lstChosen_, 1, 2);
    top->addLayout(lists, 1);
    auto* bottom = new QHBoxLayout;
    btnDeleteFamily_ = new QPushButton(txt("btnDeleteFamily"), this);
    btnDeleteFamily_->setObjectName("btnDeleteFamily");
    btnClose_ = new QPushButton(txt("btnClose"), this);
    btnClose_->setObjectName("btnClose");
    bottom->addWidget(btnDeleteFamily_);
    bottom->addStretch(1);
    bottom->addWidget(btnClose_);
    top->addLayout(bottom);
    for (QPushButton* b : {btnNew_, btnAdd_, btnDelete_, btnDeleteFamily_, btnClose_}) b->setAutoDefault(false);

    connect(familyBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (showing_ || index < 0) return;
        controller_.chooseFamily(index);
        refresh();
    });
    connect(btnNew_, &QPushButton::clicked, this, [this] {
        if (auto answer = askNewFamily ? askNewFamily() : std::nullopt) controller_.addFamily(answer->first, answer->second);
        refresh();
    });
    connect(btnAdd_, &QPushButton::clicked, this, [this] {
        controller_.addMembers(selectedRows(lstAvailable_));
        refresh();
    });
    connect(btnDelete_, &QPushButton::clicked, this, [this] {
        controller_.removeMembers(selectedRows(lstChosen_));
        refresh();
    });
    connect(btnDeleteFamily_, &QPushButton::clicked, this, [this] {
        controller_.deleteFamily();
        refresh();
    });
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::accept);
    FitWindow(this, QSize(620, 440));
    refresh();
}

std::vector<int> TfrmCustFam::selectedRows(const QListWidget* list) {
    std::vector<int> rows;
    for (int r = 0; r < list->count(); ++r)
        if (list->item(r)->isSelected()) rows.push_back(r);
    return rows;
}

void TfrmCustFam::refresh() {
    showing_ = true;
    const CustFamView v = controller_.view();
    setWindowTitle(qs(v.caption));
    familyBox_->clear();
    for (const std::string& f : v.families) familyBox_->addItem(qs(f));
    familyBox_->setCurrentIndex(v.family);
    if (lstAvailable_->count() != static_cast<int>(v.available.size())) {
        lstAvailable_->clear();
        for (const std::string& m : v.available) lstAvailable_->addItem(qs(m));
    }
    lstChosen_->clear();
    for (const std::string& m : v.chosen) lstChosen_->addItem(qs(m));
    btnAdd_->setEnabled(v.addEnabled);
    btnDelete_->setEnabled(v.deleteEnabled);
    btnDeleteFamily_->setEnabled(v.deleteFamilyEnabled);
    showing_ = false;
}

}  // namespace tavrel::ui
