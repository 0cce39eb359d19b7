/*
 * Runs the template designer window, which edits one report template held in m_edit and writes it
 * back to m_file. Toolbar actions and canvas edits change m_edit through its methods and then call
 * Refresh. Refresh redraws the canvas, enables the actions, and fills whichever property page
 * suits the selection: none, an object or a band. Property fields write back to the selected
 * object one property at a time, or to the selected band all fields at once. The m_refreshing flag
 * stops Refresh's own writes into the fields from being read back as edits. Closing, Escape and
 * the Close action all ask about unsaved changes first.
 */
#include "certificates/report/ui/report_designer.h"

#include "certificates/report/ui/data_sets_dialog.h"
#include "certificates/report/ui/design_canvas.h"
#include "certificates/report/ui/page_setup_dialog.h"
#include "certificates/report/ui/tool_actions.h"
#include "common/messages.h"
#include "common/show_errors.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <system_error>

namespace lx::ui {

using report::BandKind;
using report::HAlign;
using report::ObjectKind;
using report::ReportObject;
using report::VAlign;

namespace {

// Caption for every message box this window shows.
constexpr const char *kCaption = "Внимание";

// Builds a millimetre spin box ranging from min to 2000, with one decimal and a 0.5 step.
QDoubleSpinBox *mmField(const char *name, QWidget *parent, double min = 0)
{
    auto *f = new QDoubleSpinBox(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setDecimals(1);
    f->setSingleStep(0.5);
    f->setRange(min, 2000);
    f->setSuffix(QStringLiteral(" мм"));
    // With keyboard tracking off, valueChanged fires when editing ends or an arrow is used, not on
    // every keystroke, so a half-typed number never becomes a model change and a Refresh.
    f->setKeyboardTracking(false);
    return f;
}

// Builds a check box with an object name, so it can be found by that name like the other fields.
QCheckBox *box(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QCheckBox(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TfrmDesigner::TfrmDesigner(report::ReportTemplate tpl, std::filesystem::path file,
                           IMessages &messages, QWidget *parent)
    : QDialog(parent), m_edit(std::move(tpl)), m_file(std::move(file)), m_messages(messages)
{
    setObjectName(QStringLiteral("frmDesigner"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1100, 800);
    // Gives EditDataSets a default before any action can use it, because the Data Sets action
    // calls it without checking that it is set.
    EditDataSets = [](std::vector<report::DataSetDef> &sets, QWidget *parent) {
        return TfrmDataSets::Edit(sets, parent);
    };

    // No exception leaves a slot of the window: it is shown, and the window goes on.
    auto guarded = [this](std::function<void()> command) {
        // The command is moved into the returned slot, so each guarded slot owns its own copy.
        return [this, command = std::move(command)] {
            RunShowingErrors(m_messages, kCaption, command);
        };
    };

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbDesigner"));
    // Adds a named action to the toolbar and returns it; the key sequence is optional.
    auto add = [this, bar](const char *name, const QString &caption, const QString &icon,
                           const QKeySequence &key = {}) {
        return AddToolAction(bar, this, name, caption, icon, key);
    };
    actSave = add("actSave", QStringLiteral("Сохранить"), QStringLiteral("document-save"),
                  QKeySequence::Save);
    actPreview = add("actPreview", QStringLiteral("Просмотр"), QStringLiteral("document-preview"));
    bar->addSeparator();
    actAddText = add("actAddText", QStringLiteral("Текст"), QStringLiteral("insert-text"));
    actAddLine = add("actAddLine", QStringLiteral("Линия"), QStringLiteral("draw-line"));
    actAddFrame = add("actAddFrame", QStringLiteral("Рамка"), QStringLiteral("draw-rectangle"));
    actAddBarcode =
        add("actAddBarcode", QStringLiteral("Штрихкод"), QStringLiteral("insert-image"));
    actDelete = add("actDelete", QStringLiteral("Удалить объект"), QStringLiteral("edit-delete"));
    bar->addSeparator();
    actAddBand = add("actAddBand", QStringLiteral("Добавить бэнд"), QStringLiteral("list-add"));
    auto *bandMenu = new QMenu(this);
    bandMenu->setObjectName(QStringLiteral("mnuBandKinds"));
    // One menu entry per band kind, in this order; each entry adds a band of that kind to the
    // template and refreshes the window.
    for (BandKind kind :
         {BandKind::ReportTitle, BandKind::PageHeader, BandKind::GroupHeader, BandKind::MasterData,
          BandKind::GroupFooter, BandKind::Summary, BandKind::PageFooter})
        bandMenu->addAction(BandKindCaption(kind), this, guarded([this, kind] {
                                m_edit.AddBand(kind);
                                Refresh();
                            }));
    // The Add Band action gets no triggered handler of its own. Instant popup makes its button
    // open the kind menu straight away rather than fire the action.
    actAddBand->setMenu(bandMenu);
    if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(actAddBand)))
        button->setPopupMode(QToolButton::InstantPopup);
    actDeleteBand =
        add("actDeleteBand", QStringLiteral("Удалить бэнд"), QStringLiteral("list-remove"));
    bar->addSeparator();
    actDataSets =
        add("actDataSets", QStringLiteral("Данные (SQL)"), QStringLiteral("server-database"));
    actPage = add("actPage", QStringLiteral("Страница"), QStringLiteral("document-page-setup"));
    bar->addSeparator();
    actClose = add("actClose", QStringLiteral("Закрыть"), QStringLiteral("window-close"));

    // The canvas is built over the same editing state, and its changed signal drives Refresh
    // further down.
    m_canvas = new TDesignCanvas(m_edit, this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrDesign"));
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_canvas);
    // buildPanel creates Properties, which the splitter below needs, so it has to run first.
    buildPanel();

    auto *split = new QSplitter(this);
    split->addWidget(m_scroll);
    split->addWidget(Properties);
    // Only the scroll area stretches, so extra width goes to the canvas and the property panel
    // keeps its own width.
    split->setStretchFactor(0, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(split);

    connect(m_canvas, &TDesignCanvas::changed, this, &TfrmDesigner::Refresh);
    // Save is not guarded because it catches its own errors, shows them and returns false.
    connect(actSave, &QAction::triggered, this, [this] { Save(); });
    // A template with an error (an unknown field, an unclosed "[", a query
    // that is not a SELECT, a data set deleted) is reported here; the design
    // stays open with its changes.
    connect(actPreview, &QAction::triggered, this, guarded([this] {
                // An unset PreviewTemplate makes Preview do nothing.
                if (PreviewTemplate)
                    PreviewTemplate(m_edit.Template());
            }));
    // Makes a guarded slot that adds an object of the given kind. Refresh disables these actions
    // while the template has no band.
    auto adder = [this, guarded](ObjectKind kind) {
        return guarded([this, kind] {
            m_edit.AddObject(kind);
            Refresh();
        });
    };
    connect(actAddText, &QAction::triggered, this, adder(ObjectKind::Text));
    connect(actAddLine, &QAction::triggered, this, adder(ObjectKind::Line));
    connect(actAddFrame, &QAction::triggered, this, adder(ObjectKind::Frame));
    connect(actAddBarcode, &QAction::triggered, this, adder(ObjectKind::Barcode));
    connect(actDelete, &QAction::triggered, this, guarded([this] {
                m_edit.DeleteSelectedObject();
                Refresh();
            }));
    connect(actDeleteBand, &QAction::triggered, this, guarded([this] {
                const report::Band *b = m_edit.SelectedBandPtr();
                if (!b)
                    return;
                // A band with no objects is deleted without asking; a band with objects is deleted
                // only on Yes.
                if (!b->objects.empty() &&
                    m_messages.show("Удалить бэнд вместе с его объектами?", kCaption,
                                    MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
                    return;
                m_edit.DeleteSelectedBand();
                Refresh();
            }));
    connect(actDataSets, &QAction::triggered, this, guarded([this] {
                // The dialog edits a copy, so Cancel leaves the template unchanged; the data sets
                // are replaced only when the dialog returns true.
                auto sets = m_edit.Template().dataSets;
                if (EditDataSets(sets, this)) {
                    m_edit.SetDataSets(std::move(sets));
                    Refresh();
                }
            }));
    connect(actPage, &QAction::triggered, this, guarded([this] {
                report::PageSetup page = m_edit.Template().page;
                // The page is written only when the dialog is accepted and the setup really
                // differs, so OK with no change does not mark the template modified.
                if (TfrmPageSetup::Edit(page, this) && !(page == m_edit.Template().page)) {
                    m_edit.Template().page = page;
                    // Assigning the page directly bypasses the editing methods, so the modified
                    // flag has to be set by hand.
                    m_edit.SetModified(true);
                    Refresh();
                }
            }));
    // Goes through closeEvent, so the unsaved-changes question is asked here too.
    connect(actClose, &QAction::triggered, this, &TfrmDesigner::close);

    // The first Refresh picks the panel page and sets which actions are enabled for the template
    // as loaded.
    Refresh();
}

TfrmDesigner::~TfrmDesigner() = default;

void TfrmDesigner::buildPanel()
{
    // The page order matters: 0 is the empty hint, 1 the object page, 2 the band page. Refresh
    // selects pages by these indices.
    Properties = new QStackedWidget(this);
    Properties->setObjectName(QStringLiteral("Properties"));
    Properties->setMinimumWidth(300);

    auto *none = new QLabel(QStringLiteral("Выберите объект или бэнд"), Properties);
    none->setAlignment(Qt::AlignCenter);
    Properties->addWidget(none);

    // The object page.
    auto *obj = new QWidget(Properties);
    auto *f = new QFormLayout(obj);
    lbKind = new QLabel(obj);
    f->addRow(QStringLiteral("Объект"), lbKind);
    edName = new QLineEdit(obj);
    edName->setObjectName(QStringLiteral("edName"));
    f->addRow(QStringLiteral("Имя"), edName);
    seX = mmField("seX", obj);
    seY = mmField("seY", obj);
    seW = mmField("seW", obj);
    seH = mmField("seH", obj);
    f->addRow(QStringLiteral("Слева"), seX);
    f->addRow(QStringLiteral("Сверху"), seY);
    f->addRow(QStringLiteral("Ширина"), seW);
    f->addRow(QStringLiteral("Высота"), seH);
    mmText = new QPlainTextEdit(obj);
    mmText->setObjectName(QStringLiteral("mmText"));
    mmText->setToolTip(QStringLiteral("Текст; выражения в квадратных скобках, например "
                                      "[frxqryHL.\"SURNAME\"]"));
    mmText->setMaximumHeight(90);
    f->addRow(QStringLiteral("Текст"), mmText);
    edFormat = new QLineEdit(obj);
    edFormat->setObjectName(QStringLiteral("edFormat"));
    edFormat->setPlaceholderText(QStringLiteral("date:dd.MM.yyyy, number:2, map:0=М;1=Ж"));
    f->addRow(QStringLiteral("Формат"), edFormat);
    cbFont = new QFontComboBox(obj);
    cbFont->setObjectName(QStringLiteral("cbFont"));
    f->addRow(QStringLiteral("Шрифт"), cbFont);
    seFontSize = new QDoubleSpinBox(obj);
    seFontSize->setObjectName(QStringLiteral("seFontSize"));
    seFontSize->setRange(1, 200);
    seFontSize->setDecimals(1);
    seFontSize->setKeyboardTracking(false);
    auto *style = new QHBoxLayout;
    cbBold = box("cbBold", QStringLiteral("Жирный"), obj);
    cbItalic = box("cbItalic", QStringLiteral("Курсив"), obj);
    style->addWidget(seFontSize);
    style->addWidget(cbBold);
    style->addWidget(cbItalic);
    f->addRow(QStringLiteral("Размер"), style);
    auto *frame = new QHBoxLayout;
    cbFrameLeft = box("cbFrameLeft", QStringLiteral("Л"), obj);
    cbFrameTop = box("cbFrameTop", QStringLiteral("В"), obj);
    cbFrameRight = box("cbFrameRight", QStringLiteral("П"), obj);
    cbFrameBottom = box("cbFrameBottom", QStringLiteral("Н"), obj);
    for (QCheckBox *b : {cbFrameLeft, cbFrameTop, cbFrameRight, cbFrameBottom})
        frame->addWidget(b);
    f->addRow(QStringLiteral("Рамка"), frame);
    // The frame width overrides the shared millimetre range with 0.05 to 5 mm and a 0.1 step.
    seFrameWidth = mmField("seFrameWidth", obj);
    seFrameWidth->setDecimals(2);
    seFrameWidth->setSingleStep(0.1);
    seFrameWidth->setRange(0.05, 5);
    f->addRow(QStringLiteral("Толщина линии"), seFrameWidth);
    cbHAlign = new QComboBox(obj);
    cbHAlign->setObjectName(QStringLiteral("cbHAlign"));
    cbHAlign->addItems(
        {QStringLiteral("Влево"), QStringLiteral("По центру"), QStringLiteral("Вправо")});
    f->addRow(QStringLiteral("По горизонтали"), cbHAlign);
    cbVAlign = new QComboBox(obj);
    cbVAlign->setObjectName(QStringLiteral("cbVAlign"));
    cbVAlign->addItems(
        {QStringLiteral("Вверх"), QStringLiteral("По центру"), QStringLiteral("Вниз")});
    f->addRow(QStringLiteral("По вертикали"), cbVAlign);
    cbWrap = box("cbWrap", QStringLiteral("Переносить слова"), obj);
    f->addRow(QString(), cbWrap);
    // The cell width keeps the minimum of 0; per its tooltip, only a value above zero puts one
    // character in each cell of that width.
    seCellWidth = mmField("seCellWidth", obj);
    seCellWidth->setToolTip(QStringLiteral("Больше нуля: по одному знаку в клетке этой ширины"));
    f->addRow(QStringLiteral("Клетка"), seCellWidth);
    Properties->addWidget(obj);

    // The band page.
    auto *band = new QWidget(Properties);
    auto *g = new QFormLayout(band);
    lbBandKind = new QLabel(band);
    g->addRow(QStringLiteral("Бэнд"), lbBandKind);
    edBandName = new QLineEdit(band);
    edBandName->setObjectName(QStringLiteral("edBandName"));
    g->addRow(QStringLiteral("Имя"), edBandName);
    seBandHeight = mmField("seBandHeight", band);
    g->addRow(QStringLiteral("Высота"), seBandHeight);
    // The combo box is editable, so a band may name a data set that is not in the list.
    cbDataSet = new QComboBox(band);
    cbDataSet->setObjectName(QStringLiteral("cbDataSet"));
    cbDataSet->setEditable(true);
    g->addRow(QStringLiteral("Набор данных"), cbDataSet);
    edGroup = new QLineEdit(band);
    edGroup->setObjectName(QStringLiteral("edGroup"));
    edGroup->setPlaceholderText(QStringLiteral("[ds.\"FIELD\"]"));
    g->addRow(QStringLiteral("Условие группы"), edGroup);
    Properties->addWidget(band);

    // Each field changes only its own property, so a value the panel shows
    // rounded (or a font it lacks) never rewrites what the user did not touch.
    auto onObject = [this](auto change) {
        // Ignores signals raised while Refresh fills the fields, and changes made when no object
        // is selected. The change is applied to the selected object through ChangeSelected, then
        // the window refreshes.
        return [this, change] {
            if (m_refreshing || !m_edit.Selected())
                return;
            // Capturing change by reference is fine here because the command runs before this slot
            // returns.
            RunShowingErrors(m_messages, kCaption, [this, &change] {
                m_edit.ChangeSelected(change);
                Refresh();
            });
        };
    };
    // Position and size go together as one rectangle, so editing any one of the four fields also
    // sends the other three as they are shown.
    auto onPlace = [this] {
        if (m_refreshing || !m_edit.Selected())
            return;
        RunShowingErrors(m_messages, kCaption, [this] {
            m_edit.SetSelectedRect(QRectF(seX->value(), seY->value(), seW->value(), seH->value()));
            Refresh();
        });
    };
    // Each of the four spin boxes drives the same rectangle update.
    for (QDoubleSpinBox *s : {seX, seY, seW, seH})
        connect(s, &QDoubleSpinBox::valueChanged, this, onPlace);
    connect(seFontSize, &QDoubleSpinBox::valueChanged, this,
            onObject([this](ReportObject &o) { o.font.sizePt = seFontSize->value(); }));
    connect(seFrameWidth, &QDoubleSpinBox::valueChanged, this,
            onObject([this](ReportObject &o) { o.frame.widthMm = seFrameWidth->value(); }));
    connect(seCellWidth, &QDoubleSpinBox::valueChanged, this,
            onObject([this](ReportObject &o) { o.cellWidthMm = seCellWidth->value(); }));
    connect(cbBold, &QCheckBox::toggled, this,
            onObject([this](ReportObject &o) { o.font.bold = cbBold->isChecked(); }));
    connect(cbItalic, &QCheckBox::toggled, this,
            onObject([this](ReportObject &o) { o.font.italic = cbItalic->isChecked(); }));
    connect(cbWrap, &QCheckBox::toggled, this,
            onObject([this](ReportObject &o) { o.wordWrap = cbWrap->isChecked(); }));
    connect(cbFrameLeft, &QCheckBox::toggled, this,
            onObject([this](ReportObject &o) { o.frame.left = cbFrameLeft->isChecked(); }));
    connect(cbFrameTop, &QCheckBox::toggled, this,
            onObject([this](ReportObject &o) { o.frame.top = cbFrameTop->isChecked(); }));
    connect(cbFrameRight, &QCheckBox::toggled, this,
            onObject([this](ReportObject &o) { o.frame.right = cbFrameRight->isChecked(); }));
    connect(cbFrameBottom, &QCheckBox::toggled, this,
            onObject([this](ReportObject &o) { o.frame.bottom = cbFrameBottom->isChecked(); }));
    connect(edName, &QLineEdit::editingFinished, this,
            onObject([this](ReportObject &o) { o.name = edName->text().trimmed(); }));
    connect(edFormat, &QLineEdit::editingFinished, this,
            onObject([this](ReportObject &o) { o.format = edFormat->text().trimmed(); }));
    // textChanged fires on every keystroke. Refresh does not reset the text while it already
    // matches, so typing is not interrupted.
    connect(mmText, &QPlainTextEdit::textChanged, this,
            onObject([this](ReportObject &o) { o.text = mmText->toPlainText(); }));
    connect(cbFont, &QFontComboBox::currentFontChanged, this,
            onObject([this](ReportObject &o) { o.font.family = cbFont->currentFont().family(); }));
    // An index of -1, meaning no current item, is clamped to the first alignment.
    connect(cbHAlign, &QComboBox::currentIndexChanged, this, onObject([this](ReportObject &o) {
                o.hAlign = static_cast<HAlign>(std::max(0, cbHAlign->currentIndex()));
            }));
    connect(cbVAlign, &QComboBox::currentIndexChanged, this, onObject([this](ReportObject &o) {
                o.vAlign = static_cast<VAlign>(std::max(0, cbVAlign->currentIndex()));
            }));

    // applyBandFields does its own checks for a refresh in progress and for the selection.
    auto bandEdited = [this] {
        RunShowingErrors(m_messages, kCaption, [this] { applyBandFields(); });
    };
    connect(seBandHeight, &QDoubleSpinBox::valueChanged, this, bandEdited);
    connect(edBandName, &QLineEdit::editingFinished, this, bandEdited);
    connect(edGroup, &QLineEdit::editingFinished, this, bandEdited);
    connect(cbDataSet, &QComboBox::currentTextChanged, this, bandEdited);
}

void TfrmDesigner::applyBandFields()
{
    // Returns while Refresh is filling the fields, when no band is selected, and when an object is
    // selected, because the object page is showing then, not the band page.
    if (m_refreshing || !m_edit.SelectedBandPtr() || m_edit.SelectedObject())
        return;
    // Unlike object fields, all four band values are written together from whatever the fields
    // show.
    m_edit.ChangeSelectedBand([this](report::Band &b) {
        b.name = edBandName->text().trimmed();
        b.heightMm = seBandHeight->value();
        b.dataSet = cbDataSet->currentText().trimmed();
        b.groupExpression = edGroup->text().trimmed();
    });
    Refresh();
}

void TfrmDesigner::Refresh()
{
    // Set for the whole refresh so that the field setters below do not trigger their edit
    // handlers; it is cleared only at the end.
    m_refreshing = true;
    // The canvas is laid out again first, so it reflects the change before the panel does.
    m_canvas->Relayout();
    const ReportObject *o = m_edit.Selected();
    const report::Band *b = m_edit.SelectedBandPtr();
    actDelete->setEnabled(o != nullptr);
    actDeleteBand->setEnabled(b != nullptr);
    // Objects can be added only when there is at least one band.
    const bool anyBand = !m_edit.Template().bands.empty();
    for (QAction *a : {actAddText, actAddLine, actAddFrame, actAddBarcode})
        a->setEnabled(anyBand);
    // An object selection takes priority over a band selection when both are present.
    if (o) {
        Properties->setCurrentIndex(1);
        lbKind->setText(ObjectKindCaption(o->kind));
        // Text fields are set only when they differ, so the field being edited is not reset under
        // the user.
        if (edName->text() != o->name)
            edName->setText(o->name);
        seX->setValue(o->rectMm.x());
        seY->setValue(o->rectMm.y());
        seW->setValue(o->rectMm.width());
        seH->setValue(o->rectMm.height());
        if (mmText->toPlainText() != o->text)
            mmText->setPlainText(o->text);
        if (edFormat->text() != o->format)
            edFormat->setText(o->format);
        // If the family is not installed, the combo may show a different font. Its change signal
        // is ignored during the refresh, so the object keeps its own family.
        cbFont->setCurrentFont(QFont(o->font.family));
        seFontSize->setValue(o->font.sizePt);
        cbBold->setChecked(o->font.bold);
        cbItalic->setChecked(o->font.italic);
        cbFrameLeft->setChecked(o->frame.left);
        cbFrameTop->setChecked(o->frame.top);
        cbFrameRight->setChecked(o->frame.right);
        cbFrameBottom->setChecked(o->frame.bottom);
        seFrameWidth->setValue(o->frame.widthMm);
        cbHAlign->setCurrentIndex(int(o->hAlign));
        cbVAlign->setCurrentIndex(int(o->vAlign));
        cbWrap->setChecked(o->wordWrap);
        seCellWidth->setValue(o->cellWidthMm);
        // Text, format, font, alignment, wrap and cell width apply only to Text and Barcode
        // objects. For Line and Frame they stay visible but are disabled.
        const bool text = o->kind == ObjectKind::Text || o->kind == ObjectKind::Barcode;
        for (QWidget *w :
             std::initializer_list<QWidget *>{mmText, edFormat, cbFont, seFontSize, cbBold,
                                              cbItalic, cbHAlign, cbVAlign, cbWrap, seCellWidth})
            w->setEnabled(text);
    } else if (b) {
        Properties->setCurrentIndex(2);
        lbBandKind->setText(BandKindCaption(b->kind));
        edBandName->setText(b->name);
        seBandHeight->setValue(b->heightMm);
        // The list is rebuilt on each refresh: an empty entry, a fixed name, then each template
        // data set not already listed, then the band's own value if it is still missing. For sets
        // A and B and a band set to C, the items are the empty entry, the fixed name, A, B, C.
        cbDataSet->clear();
        cbDataSet->addItem(QString());
        cbDataSet->addItem(QStringLiteral("frxqryHL"));
        for (const auto &ds : m_edit.Template().dataSets)
            if (cbDataSet->findText(ds.name) < 0)
                cbDataSet->addItem(ds.name);
        if (cbDataSet->findText(b->dataSet) < 0)
            cbDataSet->addItem(b->dataSet);
        // setCurrentText can always find the band's value, because the steps above add it when it
        // is missing.
        cbDataSet->setCurrentText(b->dataSet);
        edGroup->setText(b->groupExpression);
        // Only a MasterData band uses a data set, and only a GroupHeader band uses a group
        // condition.
        cbDataSet->setEnabled(b->kind == BandKind::MasterData);
        edGroup->setEnabled(b->kind == BandKind::GroupHeader);
    } else {
        Properties->setCurrentIndex(0);
    }
    updateTitle();
    m_refreshing = false;
}

void TfrmDesigner::updateTitle()
{
    // The title is the file name alone, not its folder; for file x with unsaved changes it ends in
    // x*.
    QString title =
        QStringLiteral("Дизайнер отчета - ") + QString::fromStdString(m_file.filename().string());
    if (m_edit.Modified())
        title += QLatin1Char('*');
    setWindowTitle(title);
}

bool TfrmDesigner::Save()
{
    try {
        std::error_code ec;
        // The error code keeps a failure to create the folders from throwing. If the folders are
        // missing, saveTemplate's own error is what gets reported.
        std::filesystem::create_directories(m_file.parent_path(), ec);
        report::saveTemplate(m_edit.Template(), m_file);
    } catch (const std::exception &e) {
        m_messages.show(e.what(), kCaption, MsgIcon::Error);
        return false;
    }
    // The modified flag is cleared only after a successful write, so a failed save still counts as
    // unsaved.
    m_edit.SetModified(false);
    updateTitle();
    return true;
}

bool TfrmDesigner::maySave()
{
    if (!m_edit.Modified())
        return true;
    // Yes returns whether saving worked, No lets the window close without saving, and Cancel or
    // any other answer keeps it open.
    switch (m_messages.show("Сохранить изменения в шаблоне?", kCaption, MsgIcon::Question,
                            MsgButtons::YesNoCancel)) {
    case MsgResult::Yes:
        return Save();
    case MsgResult::No:
        return true;
    default:
        return false;
    }
}

void TfrmDesigner::closeEvent(QCloseEvent *event)
{
    if (maySave()) {
        event->accept();
        // Ends the dialog as rejected, so a caller waiting on exec gets Rejected however the
        // window was closed.
        QDialog::done(QDialog::Rejected);
    } else {
        event->ignore();
    }
}

// When maySave returns false, the dialog stays open.
void TfrmDesigner::reject()
{
    // Escape and the window's close both ask about unsaved changes.
    if (maySave())
        QDialog::reject();
}

} // namespace lx::ui
